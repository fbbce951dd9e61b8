// Every change of a cell is summarized at once, so that a reading typed
// into the wrong row or a set-up that drifted shows while the head is
// still in the fixture; nothing typed is ever dropped, an outlier included.
#include "ui/editor/frm_readings.h"

#include "inertia/readings.h"
#include "ui/platform/readings_text.h"
#include "ui/platform/reference_body.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <functional>

namespace orv::ui {
namespace {

// The pages in the order a head is measured: the six set-ups, then the
// mass and the centre of gravity.
constexpr std::array<ReadQuantity, kReadQuantities> kPageOrder = {
    ReadQuantity::Ixx, ReadQuantity::Iyy,  ReadQuantity::Izz, ReadQuantity::Ixy, ReadQuantity::Iyz,
    ReadQuantity::Izx, ReadQuantity::Mass, ReadQuantity::CMx, ReadQuantity::CMy, ReadQuantity::CMz};
constexpr std::array<const char*, kReadQuantities> kPageCaptions = {
    "x", "y", "z", "xy", "yz", "zx", "Mass", "CMx", "CMy", "CMz"};
const QColor kOutlier(0xF4, 0xC0, 0xC0);
const QColor kWarning(0xB0, 0x00, 0x00);

QString Name(ReadQuantity quantity)
{
    const std::string_view name = ReadQuantityName(quantity);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// A number as typed: the C locale's, or the user's own ("3,25").
std::optional<double> NumberIn(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    if (!ok || WhyReadingIsRefused(value))
        return std::nullopt;
    return value;
}

QString Stated(const ReadingSpread& spread, double per)
{
    if (spread.n == 0)
        return QStringLiteral("n 0");
    return QStringLiteral("n %1, mean %2, s %3")
        .arg(spread.n)
        .arg(PlainNumber(spread.mean * per, 8),
             spread.n < 2 ? QStringLiteral("\u2014") : PlainNumber(spread.s * per, 3));
}

// A table whose Enter on a cell goes down its column, as a spreadsheet's
// does; while a cell is edited, its editor's Enter closes it first.
class ColumnTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void()> m_down;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && state() != EditingState && m_down) {
            m_down();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

// What the box was filled with, kept beside its text.
constexpr const char* kFilled = "storedValue";

} // namespace

frmReadings::frmReadings(const HeadReadings& readings,
                         const std::optional<CalibrationCheck>& calibration,
                         const InputUncertainties& instrument, Dialogs& dialogs, QWidget* parent,
                         const QString& head, const DisplayUnits& units)
    : QDialog(parent)
    , m_instrument(instrument)
    , m_units(units)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmReadings"));
    setWindowTitle(head.trimmed().isEmpty() ? QStringLiteral("Readings")
                                            : QStringLiteral("Readings - ") + head.trimmed());
    // Shown without a loop of its own, yet the window it belongs to waits:
    // no Delete or Update moves the head under it before Apply.
    setWindowModality(Qt::WindowModal);
    BuildControls();
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        Fill(i, readings[kPageOrder[i]]);
    // The document's check keeps the certificate it was judged with; a new
    // one starts from the reference body of the settings.
    std::optional<ReferenceBody> body = LoadReferenceBody();
    if (calibration) {
        body = ReferenceBody{calibration->certificate, calibration->certificateUncertainty};
        Fill(kCalibrationSheet, calibration->readings);
    } else {
        Fill(kCalibrationSheet, {});
    }
    if (body) {
        const double per = m_sheets[kCalibrationSheet].per;
        for (const auto& [box, value] :
             {std::pair{txtCertificate, body->certificate},
              std::pair{txtCertificateU, body->certificateUncertainty}}) {
            box->setProperty(kFilled, value);
            box->setText(ShownNumber(value, per));
        }
    }
    Summarize(kCalibrationSheet);
    m_opened = Typed();
}

void frmReadings::BuildControls()
{
    tabReadings = new QTabWidget(this);
    tabReadings->setObjectName(QStringLiteral("tabReadings"));
    tabReadings->setAccessibleName(QStringLiteral("Readings by quantity"));
    for (std::size_t i = 0; i < kPageOrder.size(); ++i) {
        const ShownIn unit = ReadingUnit(kPageOrder[i], m_units);
        tabReadings->addTab(
            BuildSheet(i, Name(kPageOrder[i]), HasTare(kPageOrder[i]), unit.per, unit.name),
            PageCaption(i));
    }

    const ShownIn moment = ReadingUnit(ReadQuantity::Ixx, m_units);
    QWidget* calibration = BuildSheet(kCalibrationSheet, QStringLiteral("Calibration"), true,
                                      moment.per, moment.name);
    auto* reference = new QFormLayout;
    txtCertificate = new QLineEdit(calibration);
    txtCertificate->setObjectName(QStringLiteral("txtCertificate"));
    txtCertificateU = new QLineEdit(calibration);
    txtCertificateU->setObjectName(QStringLiteral("txtCertificateU"));
    reference->addRow(QStringLiteral("Reference body's certificate (%1)").arg(moment.name),
                      txtCertificate);
    reference->addRow(QStringLiteral("Its standard uncertainty (%1)").arg(moment.name),
                      txtCertificateU);
    static_cast<QVBoxLayout*>(calibration->layout())->insertLayout(0, reference);
    for (QLineEdit* box : {txtCertificate, txtCertificateU})
        connect(box, &QLineEdit::textChanged, this, [this] { Summarize(kCalibrationSheet); });
    tabReadings->addTab(calibration, PageCaption(kCalibrationSheet));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdPaste = button("cmdPaste", QStringLiteral("Paste"));
    cmdApply = button("cmdApply", QStringLiteral("Apply"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPaste);
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabReadings);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(cmdPaste, &QPushButton::clicked, this, &frmReadings::cmdPaste_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmReadings::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReadings::cmdCancel_Click);
}

QString frmReadings::PageCaption(std::size_t index) const
{
    return index < kPageCaptions.size() ? QString(QLatin1String(kPageCaptions[index]))
                                        : QStringLiteral("Calibration");
}

QWidget* frmReadings::BuildSheet(std::size_t index, const QString& name, bool withTare, double per,
                                 const QString& unit)
{
    auto* page = new QWidget;
    auto* table = new ColumnTable(1, withTare ? 2 : 1, page);
    table->setObjectName(QStringLiteral("grd") + name);
    table->setAccessibleName(index == kCalibrationSheet
                                 ? QStringLiteral("Readings of the reference body")
                                 : QStringLiteral("Readings of ") + name);
    table->setAccessibleDescription(
        withTare ? QStringLiteral("A reading a row: with the head, and of the tare without it")
                 : QStringLiteral("A reading a row"));
    QStringList headers = {QStringLiteral("Head (%1)").arg(unit)};
    if (withTare)
        headers << QStringLiteral("Tare (%1)").arg(unit);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* summary = new QLabel(page);
    summary->setObjectName(QStringLiteral("lbl") + name);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    layout->addWidget(summary);
    m_sheets[index] = {table, summary, per};
    connect(table, &QTableWidget::cellChanged, this, [this, index] {
        if (m_filling)
            return;
        KeepAnEmptyRow(index);
        Summarize(index);
    });
    // Enter typed into a cell, or on a cell, goes to the one below.
    table->m_down = [this, index] { MoveDown(index); };
    connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this, index](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    MoveDown(index);
            });
    return page;
}

void frmReadings::MoveDown(std::size_t index)
{
    QTableWidget* table = m_sheets[index].table;
    const int row = table->currentRow() + 1;
    if (row >= table->rowCount())
        table->setRowCount(row + 1);
    table->setCurrentCell(row, std::max(0, table->currentColumn()));
}

void frmReadings::Fill(std::size_t index, const QuantityReadings& readings)
{
    QTableWidget* table = m_sheets[index].table;
    m_filling = true;
    const std::size_t rows = std::max(readings.head.size(), readings.tare.size()) + 1;
    table->setRowCount(static_cast<int>(rows));
    const double per = m_sheets[index].per;
    const auto put = [table, per](const std::vector<double>& values, int column) {
        for (std::size_t row = 0; row < values.size(); ++row) {
            auto* item = new QTableWidgetItem(ShownNumber(values[row], per));
            item->setData(Qt::UserRole, values[row]);
            table->setItem(static_cast<int>(row), column, item);
        }
    };
    put(readings.head, 0);
    if (table->columnCount() > 1)
        put(readings.tare, 1);
    m_filling = false;
    Summarize(index);
}

QuantityReadings frmReadings::Read(std::size_t index, std::optional<std::pair<int, int>>* bad) const
{
    const QTableWidget* table = m_sheets[index].table;
    QuantityReadings readings;
    for (int column = 0; column < table->columnCount(); ++column) {
        std::vector<double>& values = column == 0 ? readings.head : readings.tare;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, column);
            if (item == nullptr || item->text().trimmed().isEmpty())
                continue;
            if (const std::optional<double> value = StoredNumber(
                    item->text(), m_sheets[index].per, item->data(Qt::UserRole), NumberIn))
                values.push_back(*value);
            else if (bad != nullptr && !*bad)
                *bad = std::pair{row, column};
        }
    }
    return readings;
}

void frmReadings::MarkOutliers(std::size_t index, int column, const std::vector<double>& values)
{
    QTableWidget* table = m_sheets[index].table;
    const std::vector<bool> outliers = Outliers(values);
    std::size_t next = 0;
    m_filling = true;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr || !NumberIn(item->text()))
            continue;
        const bool outlier = next < outliers.size() && outliers[next++];
        item->setBackground(outlier ? QBrush(kOutlier) : QBrush());
        item->setToolTip(
            outlier ? QStringLiteral("Stands out by %1: kept, but check it").arg(OutlierTestName())
                    : QString());
    }
    m_filling = false;
}

void frmReadings::Summarize(std::size_t index)
{
    const QuantityReadings readings = Read(index);
    MarkOutliers(index, 0, readings.head);
    if (m_sheets[index].table->columnCount() > 1)
        MarkOutliers(index, 1, readings.tare);
    const auto count = [](const std::vector<double>& values) {
        const std::vector<bool> flags = Outliers(values);
        return static_cast<int>(std::ranges::count(flags, true));
    };
    const int outliers = count(readings.head) + count(readings.tare);
    const double per = m_sheets[index].per;
    QString text;
    bool outside = false;
    if (index == kCalibrationSheet) {
        const std::optional<CalibrationCheck> check = Calibration();
        text = CalibrationText(check, m_instrument, m_units);
        if (text.isEmpty())
            text = QStringLiteral("Enter the reference body's certificate to check the "
                                  "instrument with it.");
        const std::optional<CalibrationVerdict> verdict = check ? JudgeCalibration(*check,
                                                                                   m_instrument)
                                                                : std::nullopt;
        outside = verdict && !verdict->within;
    } else {
        const bool withTare = m_sheets[index].table->columnCount() > 1;
        const std::optional<double> taken = ValueTaken(readings);
        text = QStringLiteral("Head: ") + Stated(SpreadOf(readings.head), per);
        if (withTare)
            text += QStringLiteral("\nTare: ") + Stated(SpreadOf(readings.tare), per);
        text += taken ? QStringLiteral("\nValue taken %1, its Type A uncertainty %2")
                            .arg(PlainNumber(*taken * per, 8),
                                 PlainNumber(TypeAUncertainty(readings) * per, 3))
                      : QStringLiteral("\nNo value taken: the box keeps its value");
    }
    if (outliers > 0)
        text += QStringLiteral("\n\u26A0 %1 reading(s) standing out by %2, marked and kept")
                    .arg(outliers)
                    .arg(OutlierTestName());
    QLabel* summary = m_sheets[index].summary;
    summary->setText(text);
    // A reference body outside its certificate stands out: OUTSIDE in words,
    // in red and bold.
    summary->setStyleSheet(outside ? QStringLiteral("color: #b00000; font-weight: bold")
                                   : QString());
    // A page with an outlier says so on its tab, in a mark and a colour.
    const int tab = static_cast<int>(index);
    tabReadings->setTabText(tab, PageCaption(index)
                                     + (outliers > 0 ? QStringLiteral(" \u26A0") : QString()));
    tabReadings->setTabToolTip(tab, outliers > 0
                                        ? QStringLiteral("%1 reading(s) standing out by %2")
                                              .arg(outliers)
                                              .arg(OutlierTestName())
                                        : QString());
    tabReadings->tabBar()->setTabTextColor(tab, outliers > 0 ? kWarning : QColor());
}

void frmReadings::KeepAnEmptyRow(std::size_t index)
{
    QTableWidget* table = m_sheets[index].table;
    const int last = table->rowCount() - 1;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(last, column);
        if (item != nullptr && !item->text().trimmed().isEmpty()) {
            table->setRowCount(last + 2);
            return;
        }
    }
}

HeadReadings frmReadings::Readings() const
{
    HeadReadings readings;
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        readings[kPageOrder[i]] = Read(i);
    return readings;
}

std::optional<double> frmReadings::Entered(const QLineEdit* box) const
{
    return StoredNumber(box->text(), m_sheets[kCalibrationSheet].per, box->property(kFilled),
                        NumberIn);
}

std::optional<CalibrationCheck> frmReadings::Calibration() const
{
    const std::optional<double> certificate = Entered(txtCertificate);
    const std::optional<double> uncertainty = Entered(txtCertificateU);
    if (!certificate)
        return std::nullopt;
    return CalibrationCheck{*certificate, std::fabs(uncertainty.value_or(0)),
                            Read(kCalibrationSheet)};
}

void frmReadings::cmdPaste_Click()
{
    const std::size_t index = static_cast<std::size_t>(tabReadings->currentIndex());
    QTableWidget* table = m_sheets[index].table;
    const int column = std::max(0, table->currentColumn());
    int row = std::max(0, table->currentRow());
    // A spreadsheet's column: a value a line; a row of several cells gives
    // its first.
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    m_filling = true;
    for (const QString& line : lines) {
        const QString value = line.section(u'\t', 0, 0).trimmed();
        if (value.isEmpty())
            continue;
        if (row >= table->rowCount())
            table->setRowCount(row + 1);
        table->setItem(row++, column, new QTableWidgetItem(value));
    }
    m_filling = false;
    KeepAnEmptyRow(index);
    Summarize(index);
}

void frmReadings::cmdApply_Click()
{
    for (std::size_t i = 0; i < kSheets; ++i) {
        std::optional<std::pair<int, int>> bad;
        (void)Read(i, &bad);
        if (!bad)
            continue;
        tabReadings->setCurrentIndex(static_cast<int>(i));
        m_sheets[i].table->setCurrentCell(bad->first, bad->second);
        m_dialogs.ShowMessage(
            this,
            QStringLiteral("\"%1\" on the %2 page, row %3, is not a number. Correct it or clear "
                           "it, then Apply again.")
                .arg(m_sheets[i].table->item(bad->first, bad->second)->text(), PageCaption(i))
                .arg(bad->first + 1),
            MessageButtons::Ok);
        return;
    }
    for (std::size_t i = 0; i < kPageOrder.size(); ++i) {
        const std::optional<double> taken = ValueTaken(Read(i));
        // Each reading a single holds, their difference perhaps not.
        if (taken && !(std::fabs(*taken) <= FLT_MAX)) {
            tabReadings->setCurrentIndex(static_cast<int>(i));
            m_dialogs.ShowMessage(this,
                                  QStringLiteral("The value taken on the %1 page is out of range.")
                                      .arg(PageCaption(i)),
                                  MessageButtons::Ok);
            return;
        }
    }
    if (const std::optional<CalibrationCheck> check = Calibration())
        SaveReferenceBody({check->certificate, check->certificateUncertainty});
    Q_EMIT Applied();
    accept();
}

void frmReadings::cmdCancel_Click() { reject(); }

void frmReadings::reject()
{
    if (Typed() != m_opened
        && m_dialogs.ShowMessage(this, QStringLiteral("Discard all the changes?"),
                                 MessageButtons::YesNo)
               != MessageAnswer::Yes)
        return;
    QDialog::reject();
}

QStringList frmReadings::Typed() const
{
    QStringList texts = {txtCertificate->text(), txtCertificateU->text()};
    for (const Sheet& sheet : m_sheets) {
        // Rows without text do not count: the empty row kept for the next
        // reading comes and goes.
        for (int row = 0; row < sheet.table->rowCount(); ++row) {
            QString line;
            for (int column = 0; column < sheet.table->columnCount(); ++column) {
                const QTableWidgetItem* item = sheet.table->item(row, column);
                line += (item != nullptr ? item->text() : QString()) + u'\t';
            }
            if (!line.trimmed().isEmpty())
                texts << QString::number(row) + u':' + line;
        }
        texts << QString();
    }
    return texts;
}

} // namespace orv::ui
