#include "app/demo_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace {

constexpr int kStartMs = 15000;
constexpr int kStopMs = 3000;
const QString kProgram = QStringLiteral("tarnwick-service");

}  // namespace

QString DemoServiceProgram() {
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& candidate :
       {here.filePath(kProgram), here.filePath(QStringLiteral("../demo_service/") + kProgram)}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
  }
  return QStandardPaths::findExecutable(kProgram);
}

bool DemoProcess::start(const QString& dataDir, int port, const QStringList& options, QString& error) {
  const QString program = DemoServiceProgram();
  if (program.isEmpty()) {
    error = QStringLiteral("%1 was not found beside tarnwick or on the PATH.").arg(kProgram);
    return false;
  }
  QStringList arguments{QStringLiteral("--prefer-port"), QString::number(port), QStringLiteral("--data"), dataDir,
                        QStringLiteral("--announce")};
  arguments += options;
  // The service's log goes where the client's does; its one line on standard
  // output says where it listens.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
  // Should the client die, the service goes with it.
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
  process_.start(program, arguments, QIODevice::ReadOnly);
  if (!process_.waitForStarted(kStartMs)) {
    error = process_.errorString();
    return false;
  }
  QByteArray line;
  while (!line.endsWith('\n')) {
    if (!process_.canReadLine() && !process_.waitForReadyRead(kStartMs)) break;
    line += process_.readLine();
  }
  const QList<QByteArray> fields = line.trimmed().split('\t');
  if (fields.size() != 3 || fields[0] != "listening") {
    process_.waitForFinished(kStopMs);
    error = process_.state() == QProcess::NotRunning
                ? QStringLiteral("%1 stopped (exit status %2).").arg(kProgram).arg(process_.exitCode())
                : QStringLiteral("%1 did not say where it listens.").arg(kProgram);
    stop();
    return false;
  }
  baseUrl_ = QString::fromUtf8(fields[1]);
  outboxPath_ = QString::fromUtf8(fields[2]);
  return true;
}

void DemoProcess::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(kStopMs)) {
    process_.kill();
    process_.waitForFinished(kStopMs);
  }
}

DemoProcess::~DemoProcess() {
  stop();
}
