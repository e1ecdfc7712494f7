// SIGTERM, SIGINT and SIGHUP as events of the event loop: the handler only
// writes the signal's number to a pipe (async-signal-safe), and a socket
// notifier on the pipe's other end calls back on the user-interface thread.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

class CTerminationSignals : public QObject {
 public:
  // Catches the three signals for the object's lifetime; `onSignal` gets
  // the number of each one caught. One object at a time.
  explicit CTerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~CTerminationSignals() override;
  CTerminationSignals(const CTerminationSignals&) = delete;
  CTerminationSignals& operator=(const CTerminationSignals&) = delete;

  // False when the pipe or a handler could not be set up (the signals then
  // keep their default action).
  bool Active() const { return notifier_ != nullptr; }

 private:
  void Drain();

  std::function<void(int)> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};
