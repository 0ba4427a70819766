#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <vector>

class QThread;

#include "frontend/model/BatchList.h"
#include "frontend/model/EngineInstance.h"
#include "frontend/model/SetupSettings.h"

namespace quillon::ui {

// The engine instance and the thread it lives on. The instance is created, used and released on
// that one thread; the windows hand it runs and hear back through queued signals, so they stay
// responsive while a file is processed.
class EngineWorker : public QObject {
    Q_OBJECT
  public:
    EngineWorker();
    ~EngineWorker() override;

    // Creates the engine on the worker thread and waits for it: S_OK or the failure.
    com::HRESULT start();
    // Releases the engine (waiting for a run in progress to end its current file).
    void release();
    bool busy() const { return busy_; }

    // Starts a single run on a copy of `settings`; ends with singleFinished.
    void runSingle(const model::SetupSettings& settings);
    // Starts a batch over `rows`; ends with batchFinished.
    void runBatch(const model::SetupSettings& settings, const std::vector<model::BatchRow>& rows,
                  const QString& outputFolder);
    // Ends a batch before its next file.
    void requestStop() { stop_ = true; }

  signals:
    void singleFinished(const QString& message);
    void rowStatus(int row, const QString& status);
    void fileStarting(int n, int total, const QString& name);
    void message(const QString& text);
    // The window's input and output names after the batch (those of its last file).
    void batchFinished(const QString& inputName, const QString& outputName);

  private:
    QThread* thread_;
    QObject* context_;  // lives on the worker thread; runs are queued to it
    model::EngineStart engine_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
};

}  // namespace quillon::ui
