#include "app/DesktopOpen.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>

namespace {

// The read end of a watcher's pipe: one byte when the program has ended, 0
// when it ended well. Gone once it has heard.
class ExitWatch : public QObject {
 public:
  ExitWatch(int fd, std::function<void()> failed, QObject* context)
      : QObject(context),
        fd_(fd),
        failed_(std::move(failed)),
        notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
    setObjectName(QStringLiteral("desktopOpenerWatch"));
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
  }
  ~ExitWatch() override { ::close(fd_); }
  ExitWatch(const ExitWatch&) = delete;
  ExitWatch& operator=(const ExitWatch&) = delete;

 private:
  void Read() {
    unsigned char failed = 0;
    const ssize_t got = ::read(fd_, &failed, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    notifier_->setEnabled(false);
    std::function<void()> said = std::move(failed_);
    deleteLater();
    // A watcher that ended without a word (killed) says nothing.
    if (got == 1 && failed != 0 && said) said();
  }

  int fd_;
  std::function<void()> failed_;
  QSocketNotifier* notifier_;
};

// In the watcher, a grandchild of the program in a session of its own: runs
// the program, waits for it and writes to `report` whether it failed. Only
// calls that are safe after a fork of a process with threads.
[[noreturn]] void RunWatcher(char* const argv[], int report) {
  // The program's own handlers (its termination signals, the tests' dump)
  // are no handlers of the watcher's.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGPIPE}) ::sigaction(s, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  unsigned char failed = 1;
  const pid_t opener = ::fork();
  if (opener == 0) {
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  if (opener > 0) {
    int status = 0;
    pid_t ended = -1;
    do ended = ::waitpid(opener, &status, 0);
    while (ended < 0 && errno == EINTR);
    if (ended == opener && WIFEXITED(status) && WEXITSTATUS(status) == 0) failed = 0;
  }
  // Nobody reads any more when the program or the watch's context has
  // ended: SIGPIPE ends the watcher, as _exit would.
  [[maybe_unused]] const ssize_t written = ::write(report, &failed, 1);
  ::_exit(0);
}

}  // namespace

QString DesktopOpenerProgram() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

bool StartDetachedWatched(const QString& program, const QString& file, QObject* context,
                          const std::function<void()>& failed) {
  // Everything the children need is made before the fork.
  std::string programName = QFile::encodeName(program).toStdString();
  std::string fileName = QFile::encodeName(file).toStdString();
  char* const argv[] = {programName.data(), fileName.data(), nullptr};
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  if (child == 0) {
    // The first child leaves at once: the watcher it forks has no parent to
    // wait for it, and no end of the program or its session ends the viewer.
    ::close(ends[0]);
    ::setsid();
    const pid_t watcher = ::fork();
    if (watcher != 0) ::_exit(watcher < 0 ? 1 : 0);
    RunWatcher(argv, ends[1]);
  }
  ::close(ends[1]);
  int status = 0;
  pid_t ended = -1;
  do ended = ::waitpid(child, &status, 0);
  while (ended < 0 && errno == EINTR);
  if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::close(ends[0]);
    return false;
  }
  new ExitWatch(ends[0], failed, context ? context : QCoreApplication::instance());
  return true;
}
