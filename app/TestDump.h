// A description of the program's windows for the end-to-end tests: every
// visible top-level window with its widgets (object names, screen
// rectangles, texts, check and enable states, menu actions, list and grid
// cells), written as JSON on request. Off unless KARTOVEX_TEST_DUMP names the
// file: then the file is written once the event loop runs and anew on each
// SIGUSR1 (through a temporary file and a rename), with a sequence number
// that grows with every dump.
#pragma once

#include <QByteArray>
#include <QString>

// The description of the windows of the moment, as JSON text.
QByteArray DescribeWindows(int sequence);

// Installs the SIGUSR1 handler and the notifier that writes `path`; call once
// with the application object made.
void InstallTestDump(const QString& path);
