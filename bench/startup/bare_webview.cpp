// Baseline for the start-up benchmark: one window with one web view on the given URL,
// shown when the first page load finishes. The client's figures are read against it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

void reveal_on_first_finish(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
    if (event != WEBKIT_LOAD_FINISHED) {
        return;
    }
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(reveal_on_first_finish), window);
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) {
        g_printerr("usage: %s URL\n", argv[0]);
        return 2;
    }
    // The window owns the view, and GTK's list of toplevels owns the window.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare web view");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(reveal_on_first_finish), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_main();
    return 0;
}
