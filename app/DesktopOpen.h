// Opening files with the desktop's program for them (xdg-open) without
// waiting for it: the opener runs detached, and an opener that ends with an
// error is heard of later, on the user-interface thread.
#pragma once

#include <functional>

#include <QString>

class QObject;

// The desktop opener on the search path; empty when there is none.
QString DesktopOpenerProgram();

// Starts `program` on `file`, detached: it is no child of this process,
// outlives it, and nothing waits for it (an opener may stay until its viewer
// closes). `failed` runs on the user-interface thread, while `context` lives
// (null: the application), when the program could not be started or
// ended with an error: an exit status other than 0, or a signal. False,
// without `failed`, when not even the watch could be set up.
bool StartDetachedWatched(const QString& program, const QString& file, QObject* context,
                          const std::function<void()>& failed);
