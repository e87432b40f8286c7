/*
 * Runs a callable on a new POSIX thread, either joined, with an optional stack size, or detached.
 * start moves the callable to the heap and hands ownership to the thread, whose entry point
 * deletes it after the call; when creation fails, start deletes it instead.
 */
#include <pthread.h>

#include <cstring>
#include <memory>

#include "shell/thread.hpp"

namespace shell {

namespace {

void* thread_main(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    (*body)();
    return nullptr;
}

Expected<pthread_t> start(std::size_t stack_bytes, std::function<void()> body) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return fail("cannot initialise thread attributes");
    // A stack size of zero keeps the system's default stack.
    if (stack_bytes != 0 && pthread_attr_setstacksize(&attr, stack_bytes) != 0) {
        pthread_attr_destroy(&attr);
        return fail("cannot set a thread stack of " + std::to_string(stack_bytes) + " bytes");
    }
    auto* heap = new std::function<void()>(std::move(body));
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, thread_main, heap);
    // The attributes are used only while the thread is created, so they can be destroyed whatever
    // the result.
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete heap;
        return fail(std::string("cannot create thread: ") + std::strerror(rc));
    }
    return thread;
}

}  // namespace

Expected<void> run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> body) {
    auto thread = start(stack_bytes, std::move(body));
    if (!thread) return std::unexpected(thread.error());
    // Blocks until the body has finished on the new thread.
    pthread_join(*thread, nullptr);
    return {};
}

Expected<void> spawn_detached(std::function<void()> body) {
    auto thread = start(0, std::move(body));
    if (!thread) return std::unexpected(thread.error());
    pthread_detach(*thread);
    return {};
}

}  // namespace shell
