#pragma once

#include <QMainWindow>
#include <QPointer>
#include <optional>

#include "frontend/model/FormRules.h"
#include "frontend/model/SetupSettings.h"
#include "frontend/ui/BatchListWindow.h"
#include "frontend/ui/UserPrompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon::ui {

class ColorButton;
class EngineWorker;

// The main window of QuillonSA: every setting of a job, the single run ("&Apply Link"), setup files
// and the batch list. Controls map to and from `SetupSettings`; what they do lives in
// frontend/model.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `setupFile` is the setup file loaded at start-up (the default one when empty).
    MainWindow(UserPrompts& prompts, const QString& setupFile = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    model::SetupSettings& settings() { return settings_; }
    const QString& setupFileName() const { return setupFile_; }
    BatchListWindow* batchList() const { return batchList_; }
    EngineWorker& engine() { return *engine_; }
    bool running() const;

    // Moves every control into the settings, checking numbers; a refused value shows its message,
    // takes the focus and leaves its field as it was. False when any value was refused.
    bool readForm();
    void fillForm();
    void refreshPreview();
    void updateProcessLayout();

    // Handlers of the buttons and menus.
    void applyLink();
    void processBatchList();
    void prepareList();
    void loadSettings();
    void saveSettings();
    void saveSettingsAs();
    void closeWithButton();
    void choosePosition(int index);
    void browseTextRow();
    // Dropped files: a point on the "Out:" row sets the output name, anywhere else the input name.
    void dropFiles(const QStringList& paths, const QPoint& at);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildForm();
    void buildMenus();
    void loadSetup(const QString& name, bool forced);
    void saveSetup();
    void measureClicked(model::MeasureBox box, QCheckBox* clicked);
    void alignClicked(model::AlignBox box, QCheckBox* clicked);
    void setRunning(bool running);
    void inform(const QString& text);

    UserPrompts& prompts_;
    model::SetupSettings settings_;
    QString setupFile_;
    QString lastOutputFolder_;
    QPointer<BatchListWindow> batchList_;
    EngineWorker* engine_;
    bool engineStarted_ = false;
    bool closingWithButton_ = false;
    UserPrompts::CustomColors textCustomColors_;
    UserPrompts::CustomColors linkCustomColors_;

    // Controls, named after the fields they show.
    QLineEdit* input_;
    QLineEdit* output_;
    QWidget* outputRow_;
    QComboBox* processType_;
    QLabel* textLabel_;
    QComboBox* stampText_;
    QLineEdit* reportFile_;
    QLineEdit* textListFile_;
    QLineEdit* textLinksFile_;
    QLineEdit* oldLink_;
    QPushButton* textBrowse_;
    QPushButton* textView_;
    QLabel* linkLabel_;
    QComboBox* link_;
    QLabel* previewLabel_;
    QLineEdit* preview_;
    QComboBox* linkType_;
    QComboBox* linkStyle_;
    QComboBox* linkThickness_;
    QComboBox* linkLineStyle_;
    QComboBox* linkAction_;
    ColorButton* linkColor_;
    QLineEdit* extendWidth_;
    QLineEdit* extendHeight_;
    QLineEdit* shiftBottom_;
    QLineEdit* shiftLeft_;
    QComboBox* fontName_;
    QLineEdit* fontSize_;
    QLineEdit* degrees_;
    ColorButton* textColor_;
    QCheckBox* useCmyk_;
    QLineEdit* opacity_;
    QCheckBox* alignLeft_;
    QCheckBox* alignRight_;
    QCheckBox* alignCenter_;
    QComboBox* position_;
    QLineEdit* vertical_;
    QCheckBox* fromBottom_;
    QCheckBox* fromTop_;
    QLineEdit* horizontal_;
    QCheckBox* fromLeft_;
    QCheckBox* fromRight_;
    QLineEdit* startPage_;
    QLineEdit* endPage_;
    QCheckBox* forcePortrait_;
    QPushButton* apply_;
    QPushButton* close_;
    QAction* processListAction_;
};

}  // namespace quillon::ui
