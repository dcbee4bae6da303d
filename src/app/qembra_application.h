#pragma once

#include "app/qb_desktop_home_page.h"
#include "app/single_instance_handler.h"

#include <QStringList>

#include <memory>

// The running program once started: the first instance's end of the hand-over channel and the main
// window.
struct QembraSession {
    std::unique_ptr<SingleInstanceHandler> instance;
    std::unique_ptr<QBDesktopHomePage> window;
};

// Start-up after the toolkit, in its fixed order: the label paths among the arguments become the
// pending files; a later start hands its arguments to the running instance and gets none back; the
// first instance starts restoring the login token, loads its translations, installs the web picture
// source, builds the main window and shows it without waiting for the token store. The application object
// must exist; the event loop runs the rest.
std::unique_ptr<QembraSession> startQembra(const QStringList &arguments, const InstanceChannel &channel);

// The program's look: its display name, the interface font, the accent colour and the focus mark; part of
// start-up, after the translations.
void applyApplicationLook();

// The picture store loads web pictures through the services' downloader; part of start-up.
void installWebPictureSource();

// The whole program: the toolkit, start-up and the event loop. Returns the exit code.
int runQembra(int argc, char **argv);
