/*
 * Keeps the engine on a private thread. A QObject moved to that thread receives each job as a
 * queued lambda, so the engine is created, used and released there. start and release block the
 * caller until the worker has run them. runSingle and runBatch return at once and report through
 * signals emitted on the worker thread. busy_ is set before a job is queued and cleared on the
 * worker before the finishing signal. stop_ is the atomic flag the batch reads through its
 * stopRequested callback.
 */
#include "frontend/ui/EngineWorker.h"

#include <QThread>

#include "frontend/model/DesktopRun.h"

namespace quillon::ui {

EngineWorker::EngineWorker() : thread_(new QThread), context_(new QObject) {
    context_->moveToThread(thread_);
    thread_->start();
}

// The engine is released while the worker loop still runs, because release blocks on that loop.
// wait then joins the thread before it is deleted.
EngineWorker::~EngineWorker() {
    release();
    QMetaObject::invokeMethod(context_, &QObject::deleteLater);
    thread_->quit();
    thread_->wait();
    delete thread_;
}

com::HRESULT EngineWorker::start() {
    // BlockingQueuedConnection makes the caller wait until the lambda has run on the worker
    // thread, so engine_.hr is read after it is written. Calling this from the worker thread
    // itself would deadlock.
    QMetaObject::invokeMethod(
        context_, [this] { engine_ = model::startEngine(); }, Qt::BlockingQueuedConnection);
    return engine_.hr;
}

void EngineWorker::release() {
    stop_ = true;
    QMetaObject::invokeMethod(
        context_, [this] { engine_.engine.reset(); }, Qt::BlockingQueuedConnection);
}

void EngineWorker::runSingle(const model::SetupSettings& settings) {
    busy_ = true;
    // settings is captured by value, so the run works on a snapshot and later edits in the window
    // do not reach it.
    QMetaObject::invokeMethod(context_, [this, settings] {
        model::SetupSettings run = settings;
        const std::string text = model::runSingleJob(engine_.engine.get(), run);
        busy_ = false;
        emit singleFinished(QString::fromStdString(text));
    });
}

void EngineWorker::runBatch(const model::SetupSettings& settings, const std::vector<model::BatchRow>& rows,
                            const QString& outputFolder) {
    busy_ = true;
    stop_ = false;
    // The rows and the folder are copied into the lambda. Each progress callback emits from the
    // worker thread, and Qt queues those signals to receivers on the GUI thread.
    QMetaObject::invokeMethod(context_, [this, settings, rows, folder = outputFolder.toStdString()] {
        model::SetupSettings run = settings;
        model::BatchProgress progress;
        progress.status = [this](std::size_t row, const std::string& status) {
            emit rowStatus(static_cast<int>(row), QString::fromStdString(status));
        };
        progress.starting = [this](std::size_t n, std::size_t total, const std::string& name) {
            emit fileStarting(static_cast<int>(n), static_cast<int>(total), QString::fromStdString(name));
        };
        progress.message = [this](const std::string& text) { emit message(QString::fromStdString(text)); };
        progress.stopRequested = [this] { return stop_.load(); };
        model::processBatch(engine_.engine.get(), run, rows, folder, progress);
        busy_ = false;
        emit batchFinished(QString::fromStdString(run.inputName), QString::fromStdString(run.outputName));
    });
}

}  // namespace quillon::ui
