// kartovex: the program. Qt takes its own options from the command line;
// the program has none of its own.
#include <clocale>

#include <QApplication>
#include <QTimer>

#include "app/LinuxPlatform.h"
#include "app/OrbiqApp.h"
#include "app/TerminationSignals.h"
#include "app/TestDump.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt took the process's locale from the environment: numbers the program
  // reads and writes keep the decimal point whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setOrganizationName(QStringLiteral("Ostrel"));
  QApplication::setApplicationName(QStringLiteral("Kartovex"));

  // What Qt left of the command line after the program's name.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  // For the end-to-end tests: a description of the windows on SIGUSR1.
  if (qEnvironmentVariableIsSet("KARTOVEX_TEST_DUMP")) InstallTestDump(qEnvironmentVariable("KARTOVEX_TEST_DUMP"));

  CLinuxPlatform platform;
  COrbiqApp app(platform);
  // SIGTERM, SIGINT and SIGHUP end the program as File / Exit does.
  const CTerminationSignals terminationSignals([&app](int) { app.OnTerminationRequest(); });
  const bool running = app.InitInstance(arguments);
  int status = 1;
  if (running && app.TerminationRequested()) {
    status = 0;  // asked to end while starting: no event loop
  } else if (running) {
    // For tests: leave as soon as the event loop runs.
    if (qEnvironmentVariableIsSet("KARTOVEX_QUIT_WHEN_STARTED"))
      QTimer::singleShot(0, &application, &QCoreApplication::quit);
    status = QApplication::exec();
  }
  const int exitCode = app.ExitInstance();
  if (running && status == 0) status = exitCode;
  return status;
}
