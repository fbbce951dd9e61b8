// Every change of a cell is summarized at once, so that a reading typed
// into the wrong row or a set-up that drifted shows while the head is
// still in the fixture; nothing typed is ever dropped, an outlier included.
#include "ui/editor/frm_readings.h"

#include "inertia/readings.h"
#include "ui/platform/readings_text.h"
#include "ui/platform/reference_body.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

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
    if (!ok || WhyReadingTextIsRefused(value))
        return std::nullopt;
    return value;
}

QString Stated(const ReadingSpread& spread)
{
    if (spread.n == 0)
        return QStringLiteral("n 0");
    return QStringLiteral("n %1, mean %2, s %3")
        .arg(spread.n)
        .arg(QString::number(spread.mean, 'g', 8),
             spread.n < 2 ? QStringLiteral("\u2014") : QString::number(spread.s, 'g', 3));
}

} // namespace

frmReadings::frmReadings(const HeadReadings& readings,
                         const std::optional<CalibrationCheck>& calibration,
                         const InputUncertainties& instrument, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_instrument(instrument)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmReadings"));
    setWindowTitle(QStringLiteral("Readings"));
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
        txtCertificate->setText(QString::number(body->certificate, 'g', 10));
        txtCertificateU->setText(QString::number(body->certificateUncertainty, 'g', 10));
    }
    Summarize(kCalibrationSheet);
}

void frmReadings::BuildControls()
{
    tabReadings = new QTabWidget(this);
    tabReadings->setObjectName(QStringLiteral("tabReadings"));
    for (std::size_t i = 0; i < kPageOrder.size(); ++i)
        tabReadings->addTab(BuildSheet(i, Name(kPageOrder[i]), HasTare(kPageOrder[i])),
                            QLatin1String(kPageCaptions[i]));

    QWidget* calibration = BuildSheet(kCalibrationSheet, QStringLiteral("Calibration"), true);
    auto* reference = new QFormLayout;
    txtCertificate = new QLineEdit(calibration);
    txtCertificate->setObjectName(QStringLiteral("txtCertificate"));
    txtCertificateU = new QLineEdit(calibration);
    txtCertificateU->setObjectName(QStringLiteral("txtCertificateU"));
    reference->addRow(QStringLiteral("Reference body's certificate (kg\u00B7cm\u00B2)"),
                      txtCertificate);
    reference->addRow(QStringLiteral("Its standard uncertainty (kg\u00B7cm\u00B2)"),
                      txtCertificateU);
    static_cast<QVBoxLayout*>(calibration->layout())->insertLayout(0, reference);
    for (QLineEdit* box : {txtCertificate, txtCertificateU})
        connect(box, &QLineEdit::textChanged, this, [this] { Summarize(kCalibrationSheet); });
    tabReadings->addTab(calibration, QStringLiteral("Calibration"));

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

QWidget* frmReadings::BuildSheet(std::size_t index, const QString& name, bool withTare)
{
    auto* page = new QWidget;
    auto* table = new QTableWidget(1, withTare ? 2 : 1, page);
    table->setObjectName(QStringLiteral("grd") + name);
    QStringList headers = {QStringLiteral("Head")};
    if (withTare)
        headers << QStringLiteral("Tare");
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* summary = new QLabel(page);
    summary->setObjectName(QStringLiteral("lbl") + name);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    layout->addWidget(summary);
    m_sheets[index] = {table, summary};
    connect(table, &QTableWidget::cellChanged, this, [this, index] {
        if (m_filling)
            return;
        KeepAnEmptyRow(index);
        Summarize(index);
    });
    return page;
}

void frmReadings::Fill(std::size_t index, const QuantityReadings& readings)
{
    QTableWidget* table = m_sheets[index].table;
    m_filling = true;
    const std::size_t rows = std::max(readings.head.size(), readings.tare.size()) + 1;
    table->setRowCount(static_cast<int>(rows));
    const auto put = [table](const std::vector<double>& values, int column) {
        for (std::size_t row = 0; row < values.size(); ++row)
            table->setItem(static_cast<int>(row), column,
                           new QTableWidgetItem(
                               QString::number(values[row], 'g', QLocale::FloatingPointShortest)));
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
            if (const std::optional<double> value = NumberIn(item->text()))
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
        item->setToolTip(outlier ? QStringLiteral("More than 3 s from the mean of the other "
                                                  "readings: kept, but check it")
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
    QString text;
    if (index == kCalibrationSheet) {
        text = CalibrationText(Calibration(), m_instrument);
        if (text.isEmpty())
            text = QStringLiteral("Enter the reference body's certificate to check the "
                                  "instrument with it.");
    } else {
        const bool withTare = m_sheets[index].table->columnCount() > 1;
        const std::optional<double> taken = ValueTaken(readings);
        text = QStringLiteral("Head: ") + Stated(SpreadOf(readings.head));
        if (withTare)
            text += QStringLiteral("\nTare: ") + Stated(SpreadOf(readings.tare));
        text += taken ? QStringLiteral("\nValue taken %1, its Type A uncertainty %2")
                            .arg(QString::number(*taken, 'g', 8),
                                 QString::number(TypeAUncertainty(readings), 'g', 3))
                      : QStringLiteral("\nNo value taken: the box keeps its value");
    }
    if (outliers > 0)
        text += QStringLiteral("\n\u26A0 %1 reading(s) more than 3 s from the others, marked "
                               "and kept")
                    .arg(outliers);
    m_sheets[index].summary->setText(text);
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
    return NumberIn(box->text());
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
                .arg(m_sheets[i].table->item(bad->first, bad->second)->text(),
                     tabReadings->tabText(static_cast<int>(i)))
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
                                      .arg(tabReadings->tabText(static_cast<int>(i))),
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

} // namespace orv::ui
