/*
 * The main form. The window keeps one SetupSettings value: readForm copies the widgets into it,
 * stopping at the first refused number, and fillForm copies it back into every widget. Most
 * handlers read the form, change settings_ through the model, then fill the form again. Runs are
 * handed to the EngineWorker, whose queued signals re-enable the run controls, feed the batch list
 * window and show messages. The batch list window is created on demand and its stop request is
 * wired to the worker. A setup file is loaded at start, and the default one is saved when closing
 * with the button.
 */
#include "frontend/ui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "frontend/model/DesktopRun.h"
#include "frontend/model/Paths.h"
#include "frontend/model/SetupFile.h"
#include "frontend/model/Validation.h"
#include "frontend/ui/BatchListWindow.h"
#include "frontend/ui/ColorButton.h"
#include "frontend/ui/EngineWorker.h"

namespace quillon::ui {

namespace {

// Builds from pointer and length, so the view need not end in a null character. The text is taken
// as UTF-8.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string s(const QString& text) {
    return text.toStdString();
}

// Qt file-dialog filters: entries are separated by ";;", and each is a label followed by patterns
// in parentheses.
const QString kSetupFilter = QStringLiteral("Quillon Setup Files (*.qsf);;All Files (*.*)");
const QString kTextFilter = QStringLiteral("Text Files (*.txt)");

// The combo is editable with NoInsert, so the user can type any text, which is read back through
// currentText, but typed text is never added to the list. The object name identifies the widget.
QComboBox* comboOf(const std::vector<std::string>& items, const char* name) {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setObjectName(QLatin1String(name));
    for (const std::string& item : items)
        combo->addItem(q(item));
    return combo;
}

// With digitsOnly, the validator accepts only runs of 0–9, including the empty string, so minus
// signs and decimal points cannot be typed. readForm still checks the value.
QLineEdit* editNamed(const char* name, bool digitsOnly = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (digitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QCheckBox* checkNamed(const QString& text, const char* name) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* buttonNamed(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Signals are blocked while the text is set, so filling the form never fires currentTextChanged.
// For stampText_, this keeps fillForm from calling refreshPreview.
void setComboText(QComboBox* combo, const std::string& text) {
    const QSignalBlocker block(combo);
    combo->setCurrentText(q(text));
}

// Tries the install's share folder, then the executable's folder, and returns the canonical path
// of the first file that exists. Otherwise it returns a path in the home folder even when no file
// is there.
QString sampleInput() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {dir + QStringLiteral("/../share/quillon/sample.pdf"), dir + QStringLiteral("/sample.pdf")})
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    return QDir::home().filePath(QStringLiteral("sample.pdf"));
}

}  // namespace

// Order matters here. settings_ gets sample paths before the form is built, and the worker's
// signals are connected before the engine starts. If start fails, the form is filled from those
// defaults, no setup file is loaded, and engineStarted_ stays false.
MainWindow::MainWindow(UserPrompts& prompts, const QString& setupFile, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), engine_(new EngineWorker) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillon SA 1.05"));
    setAcceptDrops(true);
    settings_.inputName = s(sampleInput());
    settings_.outputName = model::inHome("sample-stamped.pdf");
    buildForm();
    buildMenus();

    // Arrives queued from the worker thread. Apply and Process List are re-enabled before the
    // engine's message is shown.
    connect(engine_, &EngineWorker::singleFinished, this, [this](const QString& message) {
        setRunning(false);
        inform(message);
    });
    connect(engine_, &EngineWorker::fileStarting, this, [this](int n, int total, const QString& name) {
        if (batchList_) batchList_->showProgress(n, total, name);
    });
    connect(engine_, &EngineWorker::rowStatus, this, [this](int row, const QString& status) {
        if (batchList_) batchList_->setStatus(row, status);
    });
    connect(engine_, &EngineWorker::message, this, [this](const QString& text) { inform(text); });
    // The form takes the input and output names of the batch's last file. The list window is then
    // unlocked before the buttons come back.
    connect(engine_, &EngineWorker::batchFinished, this, [this](const QString& in, const QString& out) {
        settings_.inputName = s(in);
        settings_.outputName = s(out);
        input_->setText(in);
        output_->setText(out);
        if (batchList_) batchList_->endRun();
        setRunning(false);
        inform(q(model::kBatchDone));
    });

    // Blocks until the engine has been created on the worker thread.
    const com::HRESULT hr = engine_->start();
    if (com::FAILED(hr)) {
        fillForm();
        updateProcessLayout();
        inform(q(model::comErrorText(hr)));
        return;
    }
    engineStarted_ = true;
    // An empty setupFile argument means the model's default setup file.
    setupFile_ = setupFile.isEmpty() ? q(model::defaultSetupFile()) : setupFile;
    fillForm();
    loadSetup(setupFile_, true);
    refreshPreview();
    updateProcessLayout();
}

// Deleting engine_ releases the engine and joins the worker thread.
MainWindow::~MainWindow() {
    delete batchList_;
    delete engine_;
}

// True while a job is queued or running on the worker, or while Apply is disabled.
// setRunning(true) keeps Apply disabled until a finishing signal arrives.
bool MainWindow::running() const {
    return engine_->busy() || !apply_->isEnabled();
}

// Widgets are created without parents and are reparented when added to layouts installed on
// central. setCentralWidget at the end hands central to the window.
void MainWindow::buildForm() {
    auto* central = new QWidget;
    auto* page = new QVBoxLayout(central);

    // Files.
    auto* files = new QGroupBox(QStringLiteral("Files"));
    auto* fileGrid = new QGridLayout(files);
    input_ = editNamed("input");
    output_ = editNamed("output");
    auto* inBrowse = buttonNamed(QStringLiteral("Browse"), "inputBrowse");
    auto* inView = buttonNamed(QStringLiteral("View"), "inputView");
    auto* outBrowse = buttonNamed(QStringLiteral("Browse"), "outputBrowse");
    auto* outView = buttonNamed(QStringLiteral("View"), "outputView");
    fileGrid->addWidget(new QLabel(QStringLiteral("In:")), 0, 0);
    fileGrid->addWidget(input_, 0, 1);
    fileGrid->addWidget(inBrowse, 0, 2);
    fileGrid->addWidget(inView, 0, 3);
    auto* outLabel = new QLabel(QStringLiteral("Out:"));
    fileGrid->addWidget(outLabel, 1, 0);
    fileGrid->addWidget(output_, 1, 1);
    fileGrid->addWidget(outBrowse, 1, 2);
    fileGrid->addWidget(outView, 1, 3);
    // dropFiles uses this widget's vertical extent to decide whether a drop sets the output name.
    outputRow_ = output_;
    // A chosen file updates settings_ and the field directly, then the preview, because stamp-text
    // placeholders are expanded with the input name. An empty name means the dialog was cancelled
    // and leaves everything unchanged.
    connect(inBrowse, &QPushButton::clicked, this, [this] {
        const QString name = prompts_.openFileName(this, QStringLiteral("Select pdf file"),
                                                   QStringLiteral("PDF Files (*.pdf);;All Files (*.*)"),
                                                   QStringLiteral("pdf"));
        if (!name.isEmpty()) {
            settings_.inputName = s(name);
            input_->setText(name);
            refreshPreview();
        }
    });
    // readForm followed by fillForm rewrites the fields in the model's formatting before the
    // dialog opens. A cancelled dialog leaves the output name unchanged.
    connect(outBrowse, &QPushButton::clicked, this, [this] {
        readForm();
        fillForm();
        const QString name =
            prompts_.saveFileName(this, QStringLiteral("Save to PDF File"),
                                  QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
        if (!name.isEmpty()) {
            settings_.outputName = s(name);
            output_->setText(name);
        }
    });
    // Empty names are not opened.
    connect(inView, &QPushButton::clicked, this, [this] {
        readForm();
        if (!settings_.inputName.empty()) prompts_.openExternally(q(settings_.inputName));
    });
    connect(outView, &QPushButton::clicked, this, [this] {
        readForm();
        if (!settings_.outputName.empty()) prompts_.openExternally(q(settings_.outputName));
    });
    // textEdited fires only on user edits, not on setText, so fillForm does not trigger a preview
    // refresh here.
    connect(input_, &QLineEdit::textEdited, this, [this] { refreshPreview(); });
    page->addWidget(files);

    // The job: process type, its text and link rows, the preview.
    auto* job = new QGroupBox(QStringLiteral("Process"));
    auto* jobGrid = new QGridLayout(job);
    processType_ = comboOf(model::processTypeItems(), "processType");
    jobGrid->addWidget(new QLabel(QStringLiteral("Process:")), 0, 0);
    jobGrid->addWidget(processType_, 0, 1, 1, 3);
    textLabel_ = new QLabel(QStringLiteral("Text:"));
    textLabel_->setObjectName(QStringLiteral("textLabel"));
    stampText_ = comboOf(model::stampTextItems(), "stampText");
    reportFile_ = editNamed("reportFile");
    textListFile_ = editNamed("textListFile");
    textLinksFile_ = editNamed("textLinksFile");
    oldLink_ = editNamed("oldLink");
    textBrowse_ = buttonNamed(QStringLiteral("Browse"), "textBrowse");
    textView_ = buttonNamed(QStringLiteral("View"), "textView");
    jobGrid->addWidget(textLabel_, 1, 0);
    // The fields of the text row share one place; the buttons follow the one shown.
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(0, 0, 0, 0);
    // Each field gets stretch factor 1 and the buttons get none, so whichever field
    // updateProcessLayout leaves visible takes the spare width.
    for (QWidget* w : {static_cast<QWidget*>(stampText_), static_cast<QWidget*>(reportFile_),
                       static_cast<QWidget*>(textListFile_), static_cast<QWidget*>(textLinksFile_),
                       static_cast<QWidget*>(oldLink_)})
        textRow->addWidget(w, 1);
    textRow->addWidget(textBrowse_);
    textRow->addWidget(textView_);
    jobGrid->addLayout(textRow, 1, 1, 1, 3);
    linkLabel_ = new QLabel(QStringLiteral("Link:"));
    linkLabel_->setObjectName(QStringLiteral("linkLabel"));
    link_ = comboOf(model::linkItems(), "link");
    jobGrid->addWidget(linkLabel_, 2, 0);
    jobGrid->addWidget(link_, 2, 1, 1, 3);
    previewLabel_ = new QLabel(QStringLiteral("Preview text:"));
    preview_ = editNamed("preview");
    preview_->setReadOnly(true);
    jobGrid->addWidget(previewLabel_, 3, 0);
    jobGrid->addWidget(preview_, 3, 1, 1, 3);
    jobGrid->setColumnStretch(1, 1);
    // activated fires only on a user choice. readForm must put the new type into settings_ before
    // updateProcessLayout reads it. The type is read near the end of readForm, so it reaches
    // settings_ only when every checked field before it is accepted.
    connect(processType_, &QComboBox::activated, this, [this] {
        readForm();
        updateProcessLayout();
        refreshPreview();
    });
    // Fires on typing and on choosing an item. Programmatic changes from fillForm are blocked by
    // setComboText.
    connect(stampText_, &QComboBox::currentTextChanged, this, [this] { refreshPreview(); });
    connect(textBrowse_, &QPushButton::clicked, this, &MainWindow::browseTextRow);
    // Opens the report file named in settings_.
    connect(textView_, &QPushButton::clicked, this, [this] {
        readForm();
        if (!settings_.reportFile.empty()) prompts_.openExternally(q(settings_.reportFile));
    });
    page->addWidget(job);

    // Link look and stamp font, side by side.
    auto* middle = new QHBoxLayout;
    auto* linkBox = new QGroupBox(QStringLiteral("Link"));
    auto* linkGrid = new QGridLayout(linkBox);
    linkType_ = comboOf(model::linkTypeItems(), "linkType");
    linkStyle_ = comboOf(model::linkStyleItems(), "linkStyle");
    linkThickness_ = comboOf(model::linkThicknessItems(), "linkThickness");
    linkLineStyle_ = comboOf(model::linkLineStyleItems(), "linkLineStyle");
    linkAction_ = comboOf(model::linkActionItems(), "linkAction");
    linkColor_ = new ColorButton;
    linkColor_->setObjectName(QStringLiteral("linkColor"));
    extendWidth_ = editNamed("extendWidth");
    extendHeight_ = editNamed("extendHeight");
    shiftBottom_ = editNamed("shiftBottom");
    shiftLeft_ = editNamed("shiftLeft");
    // One row counter is shared by both grids and reset before the second.
    int row = 0;
    // Pairs are listed in display order, and each pair fills the next grid row with the label in
    // column 0.
    for (const auto& [label, widget] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Type:", linkType_},
                                                                 {"Style:", linkStyle_},
                                                                 {"Thickness:", linkThickness_},
                                                                 {"Line Style:", linkLineStyle_},
                                                                 {"Action:", linkAction_},
                                                                 {"Link Color:", linkColor_},
                                                                 {"Extend link box width:", extendWidth_},
                                                                 {"Extend link box height:", extendHeight_},
                                                                 {"Shift link box bottom:", shiftBottom_},
                                                                 {"Shift link box left:", shiftLeft_}}) {
        linkGrid->addWidget(new QLabel(QLatin1String(label)), row, 0);
        linkGrid->addWidget(widget, row++, 1);
    }
    middle->addWidget(linkBox);

    auto* textBox = new QGroupBox(QStringLiteral("Text"));
    auto* textGrid = new QGridLayout(textBox);
    fontName_ = new QComboBox;
    fontName_->setObjectName(QStringLiteral("fontName"));
    fontName_->setEditable(true);
    fontName_->setInsertPolicy(QComboBox::NoInsert);
    fontSize_ = editNamed("fontSize");
    degrees_ = editNamed("degrees", true);
    textColor_ = new ColorButton;
    textColor_->setObjectName(QStringLiteral("textColor"));
    useCmyk_ = checkNamed(QStringLiteral("Use CMYK"), "useCmyk");
    opacity_ = editNamed("opacity", true);
    startPage_ = editNamed("startPage", true);
    endPage_ = editNamed("endPage", true);
    forcePortrait_ = checkNamed(QStringLiteral("Force portrait text when landscape"), "forcePortrait");
    row = 0;
    for (const auto& [label, widget] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Font name:", fontName_},
                                                                 {"Font Size:", fontSize_},
                                                                 {"Degrees Angle of Text:", degrees_},
                                                                 {"Text Color:", textColor_},
                                                                 {"Page to start processing at:", startPage_},
                                                                 {"Page to end processing at:", endPage_}}) {
        textGrid->addWidget(new QLabel(QLatin1String(label)), row, 0);
        textGrid->addWidget(widget, row++, 1);
    }
    // Spans both columns on the row after the last pair.
    textGrid->addWidget(forcePortrait_, row++, 0, 1, 2);
    // Kept for setup files; not offered.
    useCmyk_->hide();
    opacity_->hide();
    // A stretch on the row after the last one pushes the rows to the top of the group box.
    textGrid->setRowStretch(row, 1);
    middle->addWidget(textBox);
    page->addLayout(middle);

    // Positions.
    auto* positions = new QGroupBox(QStringLiteral("Positions"));
    auto* posGrid = new QGridLayout(positions);
    // Items are added in kPositionPresets order, so the index passed by activated is the preset
    // index that choosePosition looks up.
    position_ = comboOf({}, "position");
    for (const model::PositionPreset& preset : model::kPositionPresets)
        position_->addItem(q(preset.name));
    alignLeft_ = checkNamed(QStringLiteral("&Align Text: Left"), "alignLeft");
    alignRight_ = checkNamed(QStringLiteral("Right"), "alignRight");
    alignCenter_ = checkNamed(QStringLiteral("Center"), "alignCenter");
    vertical_ = editNamed("vertical");
    fromBottom_ = checkNamed(QStringLiteral("Calculate vertical from Bottom:"), "fromBottom");
    fromTop_ = checkNamed(QStringLiteral("Top: "), "fromTop");
    horizontal_ = editNamed("horizontal");
    fromLeft_ = checkNamed(QStringLiteral("Calculate horizontal from Left:"), "fromLeft");
    fromRight_ = checkNamed(QStringLiteral("Right: "), "fromRight");
    posGrid->addWidget(new QLabel(QStringLiteral("Position:")), 0, 0);
    posGrid->addWidget(position_, 0, 1);
    auto* aligns = new QHBoxLayout;
    for (QCheckBox* box : {alignLeft_, alignRight_, alignCenter_})
        aligns->addWidget(box);
    aligns->addStretch();
    posGrid->addLayout(aligns, 0, 2, 1, 2);
    posGrid->addWidget(new QLabel(QStringLiteral("Vertical from Bottom:")), 1, 0);
    posGrid->addWidget(vertical_, 1, 1);
    posGrid->addWidget(fromBottom_, 1, 2);
    posGrid->addWidget(fromTop_, 1, 3);
    posGrid->addWidget(new QLabel(QStringLiteral("Horizontal from Left:")), 2, 0);
    posGrid->addWidget(horizontal_, 2, 1);
    posGrid->addWidget(fromLeft_, 2, 2);
    posGrid->addWidget(fromRight_, 2, 3);
    posGrid->setColumnStretch(3, 1);
    connect(position_, &QComboBox::activated, this, &MainWindow::choosePosition);
    // Each measure box tells measureClicked which box changed. The model's setMeasureFrom then
    // applies the tick to settings_.current and may return a note.
    connect(fromLeft_, &QCheckBox::clicked, this,
            [this] { measureClicked(model::MeasureBox::FromLeft, fromLeft_); });
    connect(fromRight_, &QCheckBox::clicked, this,
            [this] { measureClicked(model::MeasureBox::FromRight, fromRight_); });
    connect(fromBottom_, &QCheckBox::clicked, this,
            [this] { measureClicked(model::MeasureBox::FromBottom, fromBottom_); });
    connect(fromTop_, &QCheckBox::clicked, this,
            [this] { measureClicked(model::MeasureBox::FromTop, fromTop_); });
    // Alignment boxes work the same way through setAlign, but without a note.
    connect(alignLeft_, &QCheckBox::clicked, this,
            [this] { alignClicked(model::AlignBox::Left, alignLeft_); });
    connect(alignRight_, &QCheckBox::clicked, this,
            [this] { alignClicked(model::AlignBox::Right, alignRight_); });
    connect(alignCenter_, &QCheckBox::clicked, this,
            [this] { alignClicked(model::AlignBox::Center, alignCenter_); });
    // The tick reaches settings_ through readForm, and fillForm shows the result.
    connect(forcePortrait_, &QCheckBox::clicked, this, [this] {
        readForm();
        fillForm();
    });
    connect(startPage_, &QLineEdit::textEdited, this, [this] { refreshPreview(); });
    page->addWidget(positions);

    auto* buttons = new QHBoxLayout;
    apply_ = buttonNamed(QStringLiteral("&Apply Link"), "applyLink");
    close_ = buttonNamed(QStringLiteral("&Close"), "close");
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    connect(apply_, &QPushButton::clicked, this, &MainWindow::applyLink);
    connect(close_, &QPushButton::clicked, this, &MainWindow::closeWithButton);
    page->addLayout(buttons);

    // Each colour button edits its own settings_ field and its own custom-colour list. The dialog
    // starts from the current colour. A cancelled dialog gives no value and leaves the colour
    // unchanged, while a chosen one is stored packed, and fillForm repaints the swatch.
    for (const auto& [button, isText] : {std::pair{textColor_, true}, std::pair{linkColor_, false}}) {
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20.
        connect(button, &QPushButton::clicked, this, [this, isText = isText] {
            model::PlatformColor& field = isText ? settings_.textColor : settings_.linkColor;
            if (auto chosen =
                    prompts_.color(this, toQColor(field), isText ? textCustomColors_ : linkCustomColors_)) {
                field = toPlatformColor(*chosen);
                fillForm();
            }
        });
    }

    // Font names are added after the font combo is placed, and the first name becomes the current
    // text until fillForm sets the stored one.
    for (const std::string& name : model::fontNameItems())
        fontName_->addItem(q(name));

    const std::pair<QWidget*, const char*> tips[] = {
        {fontName_, "Select the font and font type to use."},
        {close_, "Close program"},
        {apply_, "Apply text to pdf pages."},
        {textColor_,
         "Select a color to use\nNote: CMYK color in this box is purely a rough guide representation on your "
         "RGB monitor "
         "display.\ni.e. use the values and ignore what color is in the box for CMYK."},
        {startPage_, "Page to start applying at in the pdf file e.g. 2"},
        {endPage_, "Page to end applying at in the pdf file e.g. 5\nfor all use: 99999"},
        {forcePortrait_,
         "Force portrait text stamping when page is landscape\nthis forces the same position stamping on the "
         "page "
         "regardless of page orientation"},
        {stampText_,
         "Text to prefix numbers with e.g. Page \nfor multi-line use \\n to separate the line e.g. ID "
         "NMJB3\\nPage"},
        {fontSize_, "Enter the size of the font to use, NOTE: you can use upto 2 decimal points, e.g. 11.54"},
        {degrees_, "Enter degrees angle of text from 0 to 360"},
        {useCmyk_, "Change font type to apply to CMYK type, if unchecked RGB will be used by default."},
        {opacity_,
         "Opacity percentage to use, e.g. 50  for 1/2, 100 for full\nthis is generally used for "
         "wartermarking a pdf "
         "file."},
        {alignLeft_, "Align text to the left of the horizontal settings."},
        {alignRight_, "Align text to the right of the horizontal settings."},
        {alignCenter_, "Align text in the center of the horizontal settings."},
        {position_, "Quick setup position."},
        {vertical_, "Vertical Position to stamp text on the page."},
        {horizontal_, "Horizontal Position to stamp text on the page\nenter -1 to do center of page."},
        {fromBottom_, "Calculate position from bottom of page."},
        {fromTop_, "Calculate position from top of page."},
        {fromLeft_, "Calculate position from left of page."},
        {fromRight_, "Calculate position from right of page."},
    };
    // The tooltip stays up for 20000 ms, that is, 20 seconds.
    for (const auto& [widget, tip] : tips) {
        widget->setToolTip(QString::fromUtf8(tip));
        widget->setToolTipDuration(20000);
    }
    setCentralWidget(central);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Load Settings"), this, &MainWindow::loadSettings);
    file->addAction(QStringLiteral("Save Settings"), this, &MainWindow::saveSettings);
    file->addAction(QStringLiteral("Save Settings As"), this, &MainWindow::saveSettingsAs);
    QMenu* batch = menuBar()->addMenu(QStringLiteral("&Batch"));
    batch->addAction(QStringLiteral("Prepare a List"), this, &MainWindow::prepareList);
    batch->addSeparator();
    // The action is kept so setRunning can disable it while a run is in progress.
    processListAction_ =
        batch->addAction(QStringLiteral("Process List"), this, &MainWindow::processBatchList);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("HTML Help"), this, [this] {
        // The help file is looked up relative to the executable's folder.
        const QString dir = QCoreApplication::applicationDirPath();
        prompts_.openExternally(
            QFileInfo(dir + QStringLiteral("/../share/doc/quillon/README.md")).absoluteFilePath());
    });
    help->addAction(QStringLiteral("Quillon on the Web"), this,
                    [this] { prompts_.openExternally(QStringLiteral("https://www.example.com/")); });
    help->addAction(QStringLiteral("Mail Support"), this,
                    [this] { prompts_.openExternally(QStringLiteral("mailto:info@example.com")); });
}

void MainWindow::inform(const QString& text) {
    prompts_.inform(this, q(model::kCaption), text);
}

// Widgets are copied into settings_ in form order. Text and combo values are taken as they are,
// while numeric fields go through model checks that store the parsed value and return a message
// when the text is refused. On the first refusal, the message is shown, that field gets focus, and
// false is returned. Fields earlier in the order are already stored, and later ones keep their
// previous values, which a following fillForm writes back over the widgets.
bool MainWindow::readForm() {
    model::SetupSettings& t = settings_;
    t.inputName = s(input_->text());
    t.outputName = s(output_->text());
    t.linkType = s(linkType_->currentText());
    t.linkStyle = s(linkStyle_->currentText());
    t.linkThickness = s(linkThickness_->currentText());
    t.linkLineStyle = s(linkLineStyle_->currentText());
    t.linkAction = s(linkAction_->currentText());
    // The checked fields in the order of the form; the first refused one ends the reading.
    struct Check {
        QLineEdit* edit;
        std::function<std::optional<std::string>(const std::string&)> take;
    };
    // The field is captured by reference, so the check can store the parsed value in settings_.
    // The settings_ object outlives the checks.
    const auto whole = [](std::int32_t& field) {
        return [&field](const std::string& text) { return model::checkWhole(text, field); };
    };
    const auto real = [](double& field) {
        return [&field](const std::string& text) { return model::checkReal(text, field); };
    };
    const std::vector<Check> first = {{extendWidth_, whole(t.extendWidth)},
                                      {extendHeight_, whole(t.extendHeight)},
                                      {shiftBottom_, whole(t.shiftBottom)},
                                      {shiftLeft_, whole(t.shiftLeft)}};
    // Stops at the first refused field, so one message is shown per call.
    const auto run = [this](const std::vector<Check>& checks) {
        for (const Check& c : checks) {
            if (auto message = c.take(s(c.edit->text()))) {
                inform(q(*message));
                c.edit->setFocus();
                return false;
            }
        }
        return true;
    };
    if (!run(first)) return false;
    t.fontName = s(fontName_->currentText());
    // The degrees check limits the value to 0 through 360.
    if (!run({{fontSize_, real(t.fontSize)}, {degrees_, [&t](const std::string& text) {
                                                  return model::checkWholeInRange(text, 0, 360, t.degrees);
                                              }}}))
        return false;
    t.textCmyk = useCmyk_->isChecked();
    // opacity_ is hidden but still checked, within 0 through 100, so a value loaded from a setup
    // file can refuse the whole form.
    if (!run({{opacity_,
               [&t](const std::string& text) { return model::checkWholeInRange(text, 0, 100, t.opacity); }}}))
        return false;
    t.current.alignLeft = alignLeft_->isChecked();
    t.current.alignRight = alignRight_->isChecked();
    t.current.alignCenter = alignCenter_->isChecked();
    // The preset is stored by its name, as the combo shows it.
    t.current.preset = s(position_->currentText());
    if (!run({{vertical_, real(t.current.vertical)}})) return false;
    t.current.fromBottom = fromBottom_->isChecked();
    t.current.fromTop = fromTop_->isChecked();
    if (!run({{horizontal_, real(t.current.horizontal)}})) return false;
    t.current.fromLeft = fromLeft_->isChecked();
    t.current.fromRight = fromRight_->isChecked();
    if (!run({{startPage_, whole(t.startPage)}, {endPage_, whole(t.endPage)}})) return false;
    t.forcePortrait = forcePortrait_->isChecked();
    // The remaining text fields are copied without checks.
    t.processType = s(processType_->currentText());
    t.stampText = s(stampText_->currentText());
    t.reportFile = s(reportFile_->text());
    t.textListFile = s(textListFile_->text());
    t.textLinksFile = s(textLinksFile_->text());
    t.oldLink = s(oldLink_->text());
    t.link = s(link_->currentText());
    return true;
}

// Writes every widget from settings_. Combos are set with signals blocked, and setText does not
// fire textEdited, so filling never runs the preview or layout handlers. Real numbers go through
// formatReal, and the colour swatches repaint from the packed colours.
void MainWindow::fillForm() {
    const model::SetupSettings& t = settings_;
    input_->setText(q(t.inputName));
    output_->setText(q(t.outputName));
    setComboText(linkType_, t.linkType);
    setComboText(linkStyle_, t.linkStyle);
    setComboText(linkThickness_, t.linkThickness);
    setComboText(linkLineStyle_, t.linkLineStyle);
    setComboText(linkAction_, t.linkAction);
    linkColor_->setColor(toQColor(t.linkColor));
    extendWidth_->setText(QString::number(t.extendWidth));
    extendHeight_->setText(QString::number(t.extendHeight));
    shiftBottom_->setText(QString::number(t.shiftBottom));
    shiftLeft_->setText(QString::number(t.shiftLeft));
    setComboText(fontName_, t.fontName);
    fontSize_->setText(q(model::formatReal(t.fontSize)));
    degrees_->setText(QString::number(t.degrees));
    textColor_->setColor(toQColor(t.textColor));
    useCmyk_->setChecked(t.textCmyk);
    opacity_->setText(QString::number(t.opacity));
    alignLeft_->setChecked(t.current.alignLeft);
    alignRight_->setChecked(t.current.alignRight);
    alignCenter_->setChecked(t.current.alignCenter);
    setComboText(position_, t.current.preset);
    vertical_->setText(q(model::formatReal(t.current.vertical)));
    fromBottom_->setChecked(t.current.fromBottom);
    fromTop_->setChecked(t.current.fromTop);
    horizontal_->setText(q(model::formatReal(t.current.horizontal)));
    fromLeft_->setChecked(t.current.fromLeft);
    fromRight_->setChecked(t.current.fromRight);
    startPage_->setText(QString::number(t.startPage));
    endPage_->setText(QString::number(t.endPage));
    forcePortrait_->setChecked(t.forcePortrait);
    setComboText(processType_, t.processType);
    setComboText(stampText_, t.stampText);
    reportFile_->setText(q(t.reportFile));
    textListFile_->setText(q(t.textListFile));
    textLinksFile_->setText(q(t.textLinksFile));
    oldLink_->setText(q(t.oldLink));
    setComboText(link_, t.link);
    // Shows the preview text stored in settings_ without recomputing it.
    preview_->setText(q(t.previewText));
}

void MainWindow::refreshPreview() {
    // Only what the preview is made of is read here, so typing never brings up a message about
    // another field.
    settings_.stampText = s(stampText_->currentText());
    settings_.inputName = s(input_->text());
    settings_.processType = s(processType_->currentText());
    // Placeholders in the stamp text are expanded with the input name, then previewFor shapes the
    // result for the process type.
    settings_.previewText = model::previewFor(
        settings_.processType, model::expandPlaceholders(settings_.stampText, settings_.inputName));
    preview_->setText(q(settings_.previewText));
}

// Only label texts and visibility change. Hidden fields keep their values and are still read by
// readForm.
void MainWindow::updateProcessLayout() {
    const model::ProcessLayout l = model::processLayout(settings_.processType);
    textLabel_->setText(q(l.textLabel));
    linkLabel_->setText(q(l.linkLabel));
    textLabel_->setVisible(l.textLabelShown);
    stampText_->setVisible(l.textBox);
    link_->setVisible(l.linkBox);
    linkLabel_->setVisible(l.linkLabelShown);
    previewLabel_->setVisible(l.previewLabel);
    reportFile_->setVisible(l.reportField);
    textListFile_->setVisible(l.textListField);
    textLinksFile_->setVisible(l.textLinksField);
    oldLink_->setVisible(l.oldLinkField);
    textBrowse_->setVisible(l.browse);
    textView_->setVisible(l.view);
}

// The process type strings must match the combo items exactly. "Report all links" asks where to
// save the report. The link-list type fills textLinksFile, and any other type fills textListFile.
// A cancelled dialog changes nothing, and fillForm then shows the result.
void MainWindow::browseTextRow() {
    readForm();
    if (settings_.processType == "Report all links") {
        const QString name = prompts_.saveFileName(this, QStringLiteral("Save to TXT file"), kTextFilter,
                                                   QStringLiteral("txt"));
        if (!name.isEmpty()) settings_.reportFile = s(name);
    } else {
        const QString name = prompts_.openFileName(this, QStringLiteral("Select txt file"), kTextFilter,
                                                   QStringLiteral("txt"));
        if (!name.isEmpty()) {
            (settings_.processType == "Match text and add link from text+link file list"
                 ? settings_.textLinksFile
                 : settings_.textListFile) = s(name);
        }
    }
    fillForm();
}

// The index comes from the position combo, whose items follow kPositionPresets. An out-of-range
// index such as -1 returns after readForm without changing the position.
void MainWindow::choosePosition(int index) {
    readForm();
    if (index < 0 || index >= static_cast<int>(model::kPositionPresets.size())) return;
    const model::PositionPreset& preset = model::kPositionPresets[static_cast<size_t>(index)];
    model::applyPositionPreset(settings_.current, preset);
    // When centring is accepted, the form is filled before the note so the user sees the centred
    // values behind it. The final fillForm covers the other answers.
    if (preset.asksCenter && prompts_.askYesNoCancel(this, q(model::kCenterCaption),
                                                     q(model::kCenterQuestion)) == UserPrompts::Answer::Yes) {
        model::centerByPageWidth(settings_.current);
        fillForm();
        inform(q(model::kCenterNote));
    }
    fillForm();
}

// ticked is taken from the clicked box before readForm, so the model gets the new state of the box
// that changed. fillForm then shows what setMeasureFrom left in settings_.current, and the note,
// if any, comes last.
void MainWindow::measureClicked(model::MeasureBox box, QCheckBox* clicked) {
    const bool ticked = clicked->isChecked();
    readForm();
    const auto note = model::setMeasureFrom(settings_.current, box, ticked);
    fillForm();
    if (note) inform(q(*note));
}

void MainWindow::alignClicked(model::AlignBox box, QCheckBox* clicked) {
    const bool ticked = clicked->isChecked();
    readForm();
    model::setAlign(settings_.current, box, ticked);
    fillForm();
}

// Apply and Process List are disabled together, which running() relies on.
void MainWindow::setRunning(bool running) {
    apply_->setEnabled(!running);
    processListAction_->setEnabled(!running);
}

// storeCurrentPositions runs after readForm, so it sees the form's values. When the list window
// has rows, Cancel aborts, Yes runs the batch instead, and No goes on to a single run. The single
// run receives settings_ by copy.
void MainWindow::applyLink() {
    readForm();
    settings_.storeCurrentPositions();
    if (batchList_ && batchList_->rowCount() > 0) {
        switch (prompts_.askYesNoCancel(this, q(model::kProcessCaption), q(model::kProcessQuestion))) {
            case UserPrompts::Answer::Cancel:
                return;
            case UserPrompts::Answer::Yes:
                processBatchList();
                return;
            case UserPrompts::Answer::No:
                break;
        }
    }
    delete batchList_;
    setRunning(true);
    engine_->runSingle(settings_);
}

// The list window is created once, parented to this window, and starts with the output folder last
// loaded from a setup file. The worker object lives on the GUI thread, so requestStop runs at once
// and only sets the atomic flag the batch reads.
void MainWindow::prepareList() {
    if (!batchList_) {
        batchList_ = new BatchListWindow(prompts_, lastOutputFolder_, this);
        connect(batchList_, &BatchListWindow::stopRequested, engine_, &EngineWorker::requestStop);
    }
    batchList_->show();
    batchList_->raise();
}

// A missing list window or an empty list only shows the kNoList message. Otherwise the rows are
// copied, the list is locked by beginRun, and the run is queued with the window's output folder.
void MainWindow::processBatchList() {
    readForm();
    if (!batchList_) {
        inform(q(model::kNoList));
        return;
    }
    batchList_->show();
    const std::vector<model::BatchRow> rows = batchList_->rows();
    if (rows.empty()) {
        inform(q(model::kNoList));
        return;
    }
    setRunning(true);
    batchList_->beginRun();
    engine_->runBatch(settings_, rows, batchList_->outputFolder());
}

// setupFile_ takes the name even when the file cannot be opened, so a later save goes to that
// name. An output folder stored in the file is kept for a list window created later and is passed
// to one that already exists.
void MainWindow::loadSetup(const QString& name, bool forced) {
    setupFile_ = name;
    const model::SetupLoad load = model::loadSetupFile(s(name), settings_, forced);
    if (!load.opened) return;
    if (load.outputFolder) {
        lastOutputFolder_ = q(*load.outputFolder);
        if (batchList_) batchList_->setOutputFolder(lastOutputFolder_);
    }
    fillForm();
    refreshPreview();
}

// The parent folder is created before writing. The output folder is saved only while a list window
// exists. The success message is skipped for the default file, so the save made on closing stays
// silent.
void MainWindow::saveSetup() {
    readForm();
    settings_.storeCurrentPositions();
    fillForm();
    const std::string name = s(setupFile_);
    model::createParentFolder(name);
    const std::optional<std::string> folder =
        batchList_ ? std::optional<std::string>(s(batchList_->outputFolder())) : std::nullopt;
    if (!model::saveSetupFile(name, settings_, folder)) {
        inform(QStringLiteral("Can't save to :") + setupFile_);
        return;
    }
    if (name != model::defaultSetupFile()) inform(QStringLiteral("Saved to file: ") + setupFile_);
}

void MainWindow::loadSettings() {
    // readForm does not read the colours, so both stay 0 unless the loaded setup sets them.
    settings_.textColor = settings_.linkColor = 0;
    readForm();
    const QString name = prompts_.openFileName(this, QStringLiteral("Open Quillon Setup File"), kSetupFilter,
                                               QStringLiteral("QSF"));
    if (name.isEmpty()) return;
    loadSetup(name, false);
    refreshPreview();
    updateProcessLayout();
}

void MainWindow::saveSettings() {
    saveSetup();
}

// Cancelling the dialog keeps the current setup file name.
void MainWindow::saveSettingsAs() {
    readForm();
    fillForm();
    const QString name = prompts_.saveFileName(this, QStringLiteral("Save Quillon Setup File"), kSetupFilter,
                                               QStringLiteral("QSF"));
    if (name.isEmpty()) return;
    setupFile_ = name;
    saveSetup();
}

void MainWindow::closeWithButton() {
    // The form is saved only when the engine started and the setup in use is the default file.
    if (engineStarted_ && setupFile_ == q(model::defaultSetupFile())) saveSetup();
    delete batchList_;
    readForm();
    closingWithButton_ = true;
    close();
}

// A drop whose y lies within the output field's vertical span sets the output name, and any other
// drop sets the input name. x is not checked, so a drop at y 50 counts for the output when the
// field spans y 40 to 62. Missing paths and folders are skipped. With several files the last one
// wins, and the preview is refreshed afterwards.
void MainWindow::dropFiles(const QStringList& paths, const QPoint& at) {
    const QRect outRow(outputRow_->mapTo(this, QPoint(0, 0)), outputRow_->size());
    const bool onOutput = at.y() >= outRow.top() && at.y() <= outRow.bottom();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists() || info.isDir()) continue;
        (onOutput ? settings_.outputName : settings_.inputName) = s(path);
        (onOutput ? output_ : input_)->setText(path);
    }
    refreshPreview();
}

// Only drags that carry URLs are accepted, so other payloads never reach dropEvent.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Non-local URLs are left out, so only file-system paths reach dropFiles.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    dropFiles(paths, event->position().toPoint());
    event->acceptProposedAction();
}

// release blocks until the worker has dropped the engine, and the close is always accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
    engine_->release();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // These three keys are consumed here and never reach QMainWindow.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return;
    QMainWindow::keyPressEvent(event);
}

}  // namespace quillon::ui
