#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace shell::gtk {

// Owns one reference to a GObject.
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    // Takes over a reference the caller already owns (a "transfer full" result).
    static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
    // Takes a new reference on a borrowed pointer.
    static GObjectPtr retain(T* object) {
        if (object != nullptr) g_object_ref(object);
        return GObjectPtr(object);
    }

    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~GObjectPtr() { reset(); }

    void reset() {
        if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
    }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit GObjectPtr(T* object) : object_(object) {}
    T* object_ = nullptr;
};

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
    void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

// A signal connection that is disconnected when the owner goes away (if the instance
// still lives).
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong id) { attach(instance, id); }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    ~SignalConnection() { disconnect(); }

    // Takes charge of a connection, letting go of any earlier one first.
    void attach(gpointer instance, gulong id) {
        disconnect();
        instance_ = G_OBJECT(instance);
        id_ = id;
        g_object_add_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
    }

    void disconnect() {
        if (instance_ == nullptr) return;
        g_object_remove_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
        g_signal_handler_disconnect(instance_, id_);
        instance_ = nullptr;
    }

private:
    GObject* instance_ = nullptr;
    gulong id_ = 0;
};

}  // namespace shell::gtk
