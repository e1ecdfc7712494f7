// Widget tests run headless with the Fusion style, one QApplication for all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

namespace {

QtMessageHandler previous = nullptr;

// The offscreen platform says so each time it cannot raise or size a window.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (previous) previous(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  previous = qInstallMessageHandler(QuietHandler);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  return RUN_ALL_TESTS();
}
