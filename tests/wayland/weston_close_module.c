// SPDX-License-Identifier: MIT
// A weston module for the Wayland test (tests/wayland/wayland_test.sh): on SIGUSR1 it
// asks every window to close, as a click on a window's close button does
// (xdg_toplevel's close event). Weston's headless backend has no input, and
// weston lets no client ask another's window to close, so the test asks the
// compositor itself. Loaded with weston --modules=/path/to/this.so.
//
// SIGUSR1, as weston 14 ends on SIGUSR2 (as on SIGTERM); weston's Xwayland
// module would take SIGUSR1, and the test loads none.

#include <libweston/libweston.h>
// Weston 10's desktop library had a header of its own; from weston 11 on it is
// part of libweston.
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

#include <signal.h>
#include <stdlib.h>
#include <wayland-server-core.h>

struct tracked_surface {
    struct weston_surface* surface;
    struct wl_listener destroyed;
    struct wl_list link;
};

struct closer {
    struct wl_listener surface_created;
    struct wl_list surfaces;
};

static void forget_surface(struct wl_listener* listener, void* data)
{
    (void)data;
    struct tracked_surface* tracked = wl_container_of(listener, tracked, destroyed);
    wl_list_remove(&tracked->link);
    wl_list_remove(&tracked->destroyed.link);
    free(tracked);
}

static void track_surface(struct wl_listener* listener, void* data)
{
    struct closer* closer = wl_container_of(listener, closer, surface_created);
    struct tracked_surface* tracked = calloc(1, sizeof *tracked);
    if (!tracked)
        return;
    tracked->surface = data;
    tracked->destroyed.notify = forget_surface;
    wl_signal_add(&tracked->surface->destroy_signal, &tracked->destroyed);
    wl_list_insert(&closer->surfaces, &tracked->link);
}

// Only surfaces that became windows (xdg toplevels and their popups) have a
// desktop surface; cursors and the shell's own panel and background have none.
static int close_windows(int signal_number, void* data)
{
    (void)signal_number;
    struct closer* closer = data;
    struct tracked_surface* tracked;
    wl_list_for_each(tracked, &closer->surfaces, link)
    {
        struct weston_desktop_surface* window = weston_surface_get_desktop_surface(tracked->surface);
        if (window)
            weston_desktop_surface_close(window);
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    (void)argc;
    (void)argv;
    struct closer* closer = calloc(1, sizeof *closer);
    if (!closer)
        return -1;
    wl_list_init(&closer->surfaces);
    closer->surface_created.notify = track_surface;
    wl_signal_add(&compositor->create_surface_signal, &closer->surface_created);
    if (!wl_event_loop_add_signal(wl_display_get_event_loop(compositor->wl_display), SIGUSR1, close_windows, closer))
        return -1;
    return 0;
}
