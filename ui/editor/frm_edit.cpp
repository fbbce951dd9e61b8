/*
 * Edits one club head in a fixed-size dialog laid out in twips. The host names the slot; ReEdit
 * and DataInput fill the boxes from the club list and from the host's type, readings and lot.
 * RawData reads the number boxes back into ProgramData's CurrentClub, and UpdateORV assesses that
 * club and shows the reports, their uncertainties and the findings. Calculate runs RawData, then
 * UpdateORV, and tells the host; Update first checks what a club data file can store and the lot,
 * then hands everything to the host as one edit and accepts. The Readings window writes back into
 * the number boxes through ApplyReadings, and a preview form, made on demand, shows pictures while
 * a file is chosen.
 */
#include "ui/editor/frm_edit.h"

#include "clubs/code_page.h"
#include "clubs/head_lot.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "numeric/arithmetic_error.h"
#include "numeric/number_text.h"
#include "ui/artwork/artwork.h"
#include "ui/editor/internal/picture_types.h"
#include "ui/platform/app_info.h"
#include "ui/platform/fonts.h"
#include "ui/platform/head_type_chooser.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/picture_loader.h"
#include "ui/platform/remembered_folders.h"
#include "ui/platform/twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orv::ui {
namespace {

// The number boxes of the measurement frame, row by row as they stand.
struct NumberBoxLayout {
    // The object name the box is given and the caption shown to its left.
    const char* name;
    const char* caption;
    // The ClubMeasurements member that the box reads and writes.
    float ClubMeasurements::*field;
    // In twips: the label's and the box's left edges, the label's and the box's tops, and the
    // box's width. Every box is 330 twips high.
    int labelLeft, boxLeft, labelTop, boxTop, width;
    bool unitBelow; // the moments carry their unit under the box
};

// Two rows of six: the mass, volume, centre and lie angle at top 405, then the six moments at 900.
// This order is the tab order; RawData's order comes from kEnteredReals instead.
constexpr NumberBoxLayout kNumberBoxLayout[] = {
    {"txtMass", "Mass (gm)", &ClubMeasurements::Mass, 180, 675, 405, 405, 735, false},
    {"txtVolume", "Volume (cc)", &ClubMeasurements::Volume, 1530, 2115, 405, 405, 735, false},
    {"txtCMx", "CM_x (mm)", &ClubMeasurements::CMx, 3015, 3510, 405, 405, 735, false},
    {"txtCMy", "CM_y (mm)", &ClubMeasurements::CMy, 4455, 4950, 405, 405, 735, false},
    {"txtCMz", "CM_z (mm)", &ClubMeasurements::CMz, 5940, 6390, 405, 405, 735, false},
    {"txtTheta", "Lie Angle (Degree)", &ClubMeasurements::LieAngle, 7245, 8010, 405, 405, 510,
     false},
    {"txtIxx", "I_xx", &ClubMeasurements::Ixx, 180, 675, 945, 900, 735, true},
    {"txtIyy", "I_yy", &ClubMeasurements::Iyy, 1620, 2115, 945, 900, 735, true},
    {"txtIzz", "I_zz", &ClubMeasurements::Izz, 3015, 3510, 990, 900, 735, true},
    {"txtIxy", "I_xy", &ClubMeasurements::Ixy, 4455, 4950, 990, 900, 735, true},
    {"txtIyz", "I_yz", &ClubMeasurements::Iyz, 5940, 6390, 990, 900, 735, true},
    {"txtIzx", "I_zx", &ClubMeasurements::Izx, 7335, 7785, 990, 900, 735, true},
};

// Used unchanged as the Browse dialog's filter.
const QString kPictureFilter = QStringLiteral("*.jpg|*.jpg|*.gif|*.gif|*.bmp|*.bmp");

QString ReportText(const std::string& text)
{
    // A CR LF pair becomes one LF, so no carriage return is left at the end of each line in the
    // box.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

frmEdit::frmEdit(ProgramData& programData, EditorHost& host, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_data(programData)
    , m_host(host)
    , m_dialogs(dialogs)
    , m_pictureFolder(RememberedFolder(FolderPurpose::Pictures))
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Vove-Rozo ORV"));
    setFont(DialogFont());
    setFixedSize(TwipsSize(9225, 7140, *this));
    BuildControls();
    // finished comes for accept, reject and the close box alike, so the host hears of every end.
    connect(this, &QDialog::finished, this, [this] { m_host.EditingEnded(); });
    // Form_Load writes into the controls, so it must run after BuildControls.
    Form_Load();
}

frmEdit::~frmEdit() = default;

void frmEdit::BuildControls()
{
    const auto label = [this](QWidget* parent, const QString& caption, int left, int top,
                              int width = 0, int height = 0) {
        auto* l = new QLabel(caption, parent);
        // With a width, the label gets a fixed twips rectangle with its text at the top left;
        // without one, it is placed at its point and sized to its text.
        if (width > 0) {
            l->setGeometry(TwipsRect(left, top, width, height, *this));
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            l->move(TwipsToPixelsX(left, *this), TwipsToPixelsY(top, *this));
            l->adjustSize();
        }
        return l;
    };
    const auto lineEdit = [this](QWidget* parent, const char* name, QRect twips) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height(), *this));
        return box;
    };
    const auto report = [this](const char* name, QRect twips) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        box->setFont(ReportFont());
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height(), *this));
        return box;
    };
    const auto button = [this](const char* name, const QString& caption, QRect twips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No button becomes default by taking focus, so Enter stays with Calculate, the one button
        // set as default below.
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height(), *this));
        return b;
    };

    label(this, QStringLiteral("Head No."), 270, 225)->setObjectName(QStringLiteral("Label19"));
    txtClubNo = lineEdit(this, "txtClubNo", {1080, 135, 2310, 330});
    txtClubNo->setAccessibleName(QStringLiteral("Head No."));
    label(this, QStringLiteral("Head Name"), 3555, 225)->setObjectName(QStringLiteral("Label20"));
    txtClubName = lineEdit(this, "txtClubName", {4500, 135, 4470, 330});
    txtClubName->setAccessibleName(QStringLiteral("Head Name"));

    Frame1 = new QGroupBox(QStringLiteral("Club Basic Measurement"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(180, 675, 8835, 1545, *this));
    for (const NumberBoxLayout& spec : kNumberBoxLayout) {
        QLabel* caption = label(Frame1, QLatin1String(spec.caption), spec.labelLeft, spec.labelTop);
        // A caption longer than the room before its box wraps onto a second line.
        const int room = TwipsToPixelsX(spec.boxLeft - spec.labelLeft - 45, *this);
        if (caption->width() > room) {
            caption->setWordWrap(true);
            caption->setFixedWidth(room);
            caption->setFixedHeight(caption->heightForWidth(room));
            // The wrapped caption is centred on the 330-twip box: its top is the box's top plus
            // half of what the box's height exceeds its own.
            caption->move(caption->x(), TwipsToPixelsY(spec.boxTop, *this)
                                            + (TwipsToPixelsY(330, *this) - caption->height()) / 2);
        }
        QLineEdit* box = lineEdit(Frame1, spec.name, {spec.boxLeft, spec.boxTop, spec.width, 330});
        // The moments' names for assistive tools carry the unit that the label under the box
        // shows.
        box->setAccessibleName(QLatin1String(spec.caption)
                               + (spec.unitBelow ? QStringLiteral(" (kg-cm^2)") : QString()));
        if (spec.unitBelow)
            label(Frame1, QStringLiteral("kg-cm^2"), spec.boxLeft, 1260, 705, 195);
        // Each entry keeps the caption for messages and the member to write.
        m_numberBoxes.push_back({box, QLatin1String(spec.caption), spec.field});
    }
    // The boxes are laid out row by row; RawData reads them in the order of
    // the measurements grid.
    std::vector<NumberBox> inLayoutOrder = m_numberBoxes;
    // Each box's sort key is its field's index in kEnteredReals, so after sorting, box i holds
    // reading i. inLayoutOrder keeps the layout order for the tab chain.
    std::ranges::sort(m_numberBoxes, {}, [](const NumberBox& n) {
        return std::ranges::find(kEnteredReals, n.field, &MeasuredReal::member)
               - kEnteredReals.begin();
    });

    // The matrix caption, whose text Form_Load sets.
    Label12 = label(this, QString(), 225, 2430, 1275, 240);
    Label12->setObjectName(QStringLiteral("Label12"));
    Text4 = report("Text4", {225, 2655, 4200, 1860});
    Text4->setAccessibleName(QStringLiteral("Inertia Matrix"));
    Text4->setAccessibleDescription(
        QStringLiteral("The inertia tensor about the centre of gravity and the other results of "
                       "Calculate"));
    label(this, QStringLiteral("Eigen-Value"), 270, 4815)->setObjectName(QStringLiteral("Label6"));
    label(this, QStringLiteral("Direction(Ths)"), 1710, 4815)
        ->setObjectName(QStringLiteral("Label14"));
    label(this, QStringLiteral("Direction(Phs)"), 3105, 4815)
        ->setObjectName(QStringLiteral("Label15"));
    Label16 = label(this, QString(), 90, 5175);
    Label16->setObjectName(QStringLiteral("Label16"));
    Text1 = report("Text1", {225, 5085, 1365, 915});
    Text2 = report("Text2", {1665, 5085, 1365, 915});
    Text3 = report("Text3", {3105, 5085, 1365, 915});
    // The result boxes are read, not typed in: a click reaches them to
    // select and copy, Tab goes past them.
    for (QPlainTextEdit* box : {Text4, Text1, Text2, Text3})
        box->setFocusPolicy(Qt::ClickFocus);
    Text1->setAccessibleName(QStringLiteral("Eigen-Value"));
    Text2->setAccessibleName(QStringLiteral("Direction(Ths)"));
    Text3->setAccessibleName(QStringLiteral("Direction(Phs)"));

    Label18 = label(this, QStringLiteral("Club Head"), 4680, 2400, 1275, 240);
    Label18->setObjectName(QStringLiteral("Label18"));
    Image1 = new StretchedImage(QStringLiteral("Image1"), this);
    Image1->setGeometry(TwipsRect(4590, 2655, 4410, 3330, *this));
    // The placeholder shows until a picture is loaded.
    Image1->SetPicture(EditorPlaceholder());
    Image1->setAccessibleName(QStringLiteral("Club Head"));
    Image1->setAccessibleDescription(
        QStringLiteral("The head's picture; drop a picture file here to set it"));
    // A picture file dropped on the picture is chosen as Browse chooses it.
    Image1->setAcceptDrops(true);
    // eventFilter receives the picture's drag and drop events.
    Image1->installEventFilter(this);
    txtPictureName = lineEdit(this, "txtPictureName", {4590, 6075, 3585, 315});
    txtPictureName->setAccessibleName(QStringLiteral("Picture file"));
    Command5 = button("Command5", QStringLiteral("Browse"), {8235, 6075, 735, 315});
    Command1 = button("Command1", QStringLiteral("Calculate"), {315, 6525, 1275, 465});
    Command4 = button("Command4", QStringLiteral("Update"), {1710, 6525, 1275, 465});
    Command2 = button("Command2", QStringLiteral("Discard"), {3105, 6525, 1275, 465});
    Command6 = button("Command6", QStringLiteral("Club Head"), {4560, 6525, 1230, 465});
    // Above the picture, beside its caption: the room the design left free.
    QLabel* typeLabel = label(this, QStringLiteral("Head &type:"), 5985, 2310, 900, 240);
    typeLabel->setObjectName(QStringLiteral("lblHeadType"));
    cboHeadType = new QComboBox(this);
    typeLabel->setBuddy(cboHeadType);
    cboHeadType->setObjectName(QStringLiteral("cboHeadType"));
    cboHeadType->setGeometry(TwipsRect(6900, 2250, 2070, 345, *this));
    cboHeadType->setAccessibleName(QStringLiteral("Head type"));
    cboHeadType->setToolTip(QStringLiteral("The driver rules judge woods and heads of no stated "
                                           "type; Update stores the type with the values"));
    // The type is shown by ShowHeadType and read back by ChosenHeadType.
    FillHeadTypes(*cboHeadType);
    // The head's lot and serial in the free row beside the matrix's
    // caption, its time of measurement below the results: the designed
    // controls keep their places.
    const auto lotBox = [&](const char* labelName, const QString& caption, const char* name,
                            QRect labelTwips, QRect boxTwips, const QString& tip) {
        QLabel* boxLabel = label(this, caption, labelTwips.x(), labelTwips.y(), labelTwips.width(),
                                 labelTwips.height());
        boxLabel->setObjectName(QLatin1String(labelName));
        QLineEdit* box = lineEdit(this, name, boxTwips);
        boxLabel->setBuddy(box);
        // The mnemonic marker is dropped from the name: "&Lot" becomes "Lot".
        box->setAccessibleName(QString(caption).remove(u'&'));
        box->setToolTip(tip);
        return box;
    };
    txtLot = lotBox("lblLot", QStringLiteral("&Lot"), "txtLot", {1560, 2310, 345, 240},
                    {1905, 2250, 1245, 330},
                    QStringLiteral("The head's production lot, at most %1 characters; heads "
                                   "without one form no lot")
                        .arg(kMaxLotCharacters));
    txtSerial = lotBox("lblSerial", QStringLiteral("&Serial"), "txtSerial", {3195, 2310, 510, 240},
                       {3705, 2250, 795, 330}, QStringLiteral("The head's serial number"));
    txtMeasuredAt = lotBox("lblMeasuredAt", QStringLiteral("Measured &at"), "txtMeasuredAt",
                           {120, 6120, 990, 240}, {1140, 6075, 1920, 315},
                           QStringLiteral("When the head was measured (ISO 8601): 2026-03-14, "
                                          "2026-03-14 09:30 or 2026-03-14T09:30:00+01:00; a "
                                          "time without a zone is UTC"));
    txtMeasuredAt->setPlaceholderText(QStringLiteral("YYYY-MM-DD hh:mm"));
    // Between the results and the buttons: the head's repeated readings.
    cmdReadings = button("cmdReadings", QStringLiteral("&Readings..."), {3105, 6075, 1365, 345});
    cmdReadings->setAccessibleDescription(
        QStringLiteral("The head's repeated readings and tares, their means and spreads"));
    // Beside the buttons, only while the calculated readings have findings.
    lblFindings = label(this, QString(), 5880, 6480, 3150, 560);
    lblFindings->setObjectName(QStringLiteral("lblFindings"));
    lblFindings->setAccessibleName(QStringLiteral("Findings"));
    lblFindings->setWordWrap(true);
    QPalette warning = lblFindings->palette();
    // Findings are shown in dark red.
    warning.setColor(QPalette::WindowText, QColor(0xA0, 0x10, 0x10));
    lblFindings->setPalette(warning);
    lblFindings->hide();

    std::vector<QWidget*> order = {txtClubNo, txtClubName};
    for (const NumberBox& number : inLayoutOrder)
        order.push_back(number.box);
    // The type and the readings last, so that the boxes and buttons keep
    // their order.
    order.insert(order.end(),
                 {Text4, Text1, Text2, Text3, txtPictureName, Command5, Command1, Command4,
                  Command2, Command6, cboHeadType, cmdReadings, txtLot, txtSerial, txtMeasuredAt});
    // Chains each widget to the next, so Tab follows the list from the head number to the time of
    // measurement.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Enter anywhere calculates; Alt+C, Alt+U and Alt+D press the three
    // buttons, whose captions stay as they are.
    Command1->setDefault(true);
    // Each Alt shortcut clicks its button, so it runs the same checks a mouse click does.
    const std::pair<Qt::Key, QPushButton*> keys[] = {
        {Qt::Key_C, Command1}, {Qt::Key_U, Command4}, {Qt::Key_D, Command2}};
    for (const auto& [key, target] : keys)
        connect(new QShortcut(QKeySequence(Qt::ALT | key), this), &QShortcut::activated, target,
                &QPushButton::click);
    connect(Command1, &QPushButton::clicked, this, &frmEdit::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmEdit::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEdit::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &frmEdit::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmEdit::Command6_Click);
    connect(cmdReadings, &QPushButton::clicked, this, &frmEdit::cmdReadings_Click);
}

void frmEdit::Form_Load()
{
    setWindowTitle(kApplicationTitle);
    Label12->setText(
        QStringLiteral("Inertia Matrix\n\n| XX  XY  ZX |\n| XY  YY  YZ |\n| ZX  YZ  ZZ |"));
    Label16->setText(QStringLiteral("X\nY\nZ"));
    Label16->adjustSize();
    // Only a slot above 0 loads a club; otherwise the boxes stay empty.
    const int slot = m_host.ActiveSlot();
    if (slot > 0)
        ReEdit(slot);
    // Runs even on empty boxes, so CurrentClub matches what the form shows from the start.
    RawData();
    // The texts as loaded, which closeEvent compares against before asking to discard.
    m_opened = BoxTexts();
}

QStringList frmEdit::BoxTexts() const
{
    // The readings are not on the list; a change they make counts only through the number boxes
    // that ApplyReadings fills.
    QStringList texts = {txtClubNo->text(),          txtClubName->text(), txtPictureName->text(),
                         cboHeadType->currentText(), txtLot->text(),      txtSerial->text(),
                         txtMeasuredAt->text()};
    for (const NumberBox& number : m_numberBoxes)
        texts << number.box->text();
    return texts;
}

void frmEdit::ReEdit(int I)
{
    Reset();
    // A row the list does not hold leaves the boxes empty instead of failing.
    if (m_data.ClubList.HighestIndex() > 0 && I >= 0 && I <= m_data.ClubList.HighestIndex()) {
        m_loadedClub = m_data.ClubList.Fetch(I);
        // The type, readings and lot come from the host, which gives defaults where it keeps none.
        ShowHeadType(*cboHeadType, m_host.HeadTypeAt(I));
        m_readings = m_host.ReadingsAt(I);
        m_loadedLot = m_host.LotAt(I);
        DataInput();
    }
}

void frmEdit::DataInput()
{
    Reset();
    // A box shows the start of a text too long for it, not its tail.
    const auto show = [](QLineEdit* box, const std::string& text) {
        box->setText(QString::fromStdString(text));
        box->setCursorPosition(0);
    };
    show(txtClubNo, m_loadedClub.ClubNo);
    show(txtClubName, m_loadedClub.ClubName);
    for (const NumberBox& number : m_numberBoxes)
        show(number.box, FormatSingleToReadBack(m_loadedClub.*number.field));
    show(txtPictureName, m_loadedClub.PictureName);
    show(txtLot, m_loadedLot.lot);
    show(txtSerial, m_loadedLot.serial);
    show(txtMeasuredAt, m_loadedLot.measuredAt);
    const QString picture = QString::fromStdString(m_loadedClub.PictureName);
    // The picture is loaded only when its file exists; otherwise Image1 keeps what it showed.
    if (FileExists(picture))
        ShowPicture(picture);
}

bool frmEdit::RawData()
{
    std::vector<float> values;
    m_readAs.clear();
    // Values are read in m_numberBoxes' order, so values[i] belongs to m_numberBoxes[i] in the
    // copy below.
    for (const NumberBox& number : m_numberBoxes) {
        try {
            const LeadingNumber read = ReadLeadingNumber(number.box->text().toStdString());
            values.push_back(ToSingle(read.value));
            // A box read only in part says what was read, and is marked.
            number.box->setStyleSheet(read.whole ? QString()
                                                 : QStringLiteral("background: #FFE8B0;"));
            if (!read.whole)
                m_readAs << QStringLiteral("%1: \"%2\" was read as %3")
                                .arg(number.label.section(QLatin1Char(' '), 0, 0),
                                     number.box->text(),
                                     QString::fromStdString(FormatSingle(values.back())));
        } catch (const ArithmeticError&) {
            // The first box out of range stops the read and takes focus. CurrentClub is written
            // only after the loop, so it stays as it was.
            ShowMessage(QStringLiteral("The value of \"%1\" is out of range.").arg(number.label));
            number.box->setFocus();
            return false;
        }
    }
    // Every box was read: the values and texts now replace the current club's.
    ClubMeasurements& club = m_data.CurrentClub;
    club.ClubName = txtClubName->text().toStdString();
    club.ClubNo = txtClubNo->text().toStdString();
    for (std::size_t i = 0; i < m_numberBoxes.size(); ++i)
        club.*(m_numberBoxes[i].field) = values[i];
    club.Azimuth = 180;
    club.PictureName = txtPictureName->text().toStdString();
    // The preview follows the picture name just stored.
    RefreshPreview();
    return true;
}

HeadType frmEdit::ChosenHeadType() const { return ui::ChosenHeadType(*cboHeadType); }

void frmEdit::Reset()
{
    // The picture name, the type and the lot boxes keep their text; DataInput writes them itself.
    for (const NumberBox& number : m_numberBoxes)
        number.box->clear();
    for (QPlainTextEdit* box : {Text1, Text2, Text3, Text4})
        box->clear();
    txtClubNo->clear();
    txtClubName->clear();
}

void frmEdit::UpdateORV()
{
    // The host's uncertainties, combined with what the readings give when fitted over the host's
    // fixture.
    const InputUncertainties inputs = WithFittedReadings(m_host.Uncertainties(), m_readings,
                                                         m_host.Fixture());
    // Uncertainties of the results are asked for only when some input uncertainty is known; the
    // frame comes from the host and the type from the combo box.
    const Assessment assessment = Assess(m_data.CurrentClub, inputs,
                                         {.reportTexts = ReportTexts::Include,
                                          .hints = true,
                                          .rules = true,
                                          .resultUncertainties = AnyKnown(inputs),
                                          .frame = m_host.JudgingFrame(),
                                          .headType = ChosenHeadType()});
    const EllipsoidOfInertia& outcome = assessment.ellipsoid;
    // Update stores these results with the measurements they were computed from.
    m_data.CurrentResults = outcome.Results;
    Text1->setPlainText(ReportText(outcome.Report.Text1));
    Text2->setPlainText(ReportText(outcome.Report.Text2));
    Text3->setPlainText(ReportText(outcome.Report.Text3));
    Text4->setPlainText(ReportText(outcome.Report.Text4));
    ShowUncertainties(assessment.resultUncertainties);
    ShowFindings(assessment);
}

void frmEdit::ShowUncertainties(const std::optional<ResultUncertainties>& uncertainties)
{
    // Without uncertainties, every tip is cleared rather than left from an earlier Calculate.
    if (!uncertainties) {
        for (QPlainTextEdit* box : {Text1, Text2, Text3, Text4})
            box->setToolTip(QString());
        return;
    }
    const ResultUncertainties& u = *uncertainties;
    const auto value = [&u](std::size_t k) {
        // Three significant digits, so 0.012345 shows as 0.0123; a value that is not finite shows
        // as an em dash.
        return std::isfinite(u[k]) ? QString::number(u[k], 'g', 3) : QStringLiteral("\u2014");
    };
    const auto three = [&](std::size_t first, const QString& unit) {
        return QStringLiteral("Standard uncertainties from the instrument's (Head, Instrument "
                              "Uncertainties): X \u00B1 %1, Y \u00B1 %2, Z \u00B1 %3 %4")
            .arg(value(first), value(first + 1), value(first + 2), unit);
    };
    // Indices 0–2 are the eigenvalues, 3–5 and 6–8 the two directions in degrees, 9–11 the
    // diagonal moments, 12 Izc' and 13 the equivalent volume.
    Text1->setToolTip(three(0, QStringLiteral("kg-cm^2")));
    Text2->setToolTip(three(3, QStringLiteral("degrees")));
    Text3->setToolTip(three(6, QStringLiteral("degrees")));
    Text4->setToolTip(QStringLiteral("Standard uncertainties from the instrument's: XX \u00B1 %1, "
                                     "YY \u00B1 %2, ZZ \u00B1 %3 kg-cm^2; Izc' \u00B1 %4 kg-cm^2; "
                                     "equivalent volume \u00B1 %5 cc")
                          .arg(value(9), value(10), value(11), value(12), value(13)));
}

void frmEdit::ShowFindings(const Assessment& assessment)
{
    // The label shows short codes, and the tip shows the full sentences, starting with the notes
    // on boxes that were read only in part.
    QStringList codes;
    QStringList sentences = m_readAs;
    for (const Finding& finding : assessment.ellipsoid.Findings) {
        codes << QString::fromLatin1(FindingName(finding.code));
        sentences << QString::fromStdString(finding.text);
    }
    // What probably went wrong: the codes on the line, in words in the tip.
    QStringList slips;
    for (const RepairHint& hint : assessment.hints) {
        slips << QString::fromStdString(hint.code);
        sentences << QString::fromStdString(hint.text);
    }
    QStringList parts;
    // Boxes read only in part come first on the line, each as its own sentence.
    for (const QString& note : m_readAs)
        parts << note + u'.';
    // What to do first: what probably went wrong, then what is wrong.
    if (!slips.isEmpty())
        parts << QStringLiteral("Perhaps %1.").arg(slips.join(QStringLiteral(" or ")));
    if (!codes.isEmpty())
        parts << QStringLiteral("Check the readings: %1.").arg(codes.join(QStringLiteral(", ")));
    // A verdict other than conforming, as the results grid's tip gives it.
    const DriverRules& rules = *assessment.rules;
    // rules.moment's verdict is added only when it is not conforming.
    if (rules.moment.verdict != Verdict::Conforming) {
        parts << QStringLiteral("Driver rule: %1.")
                     .arg(QString::fromLatin1(VerdictWords(rules.moment.verdict)));
        sentences << QString::fromStdString(MomentRuleSentence(rules));
    }
    // The line never cuts a text: what does not fit its lines ends in "...",
    // and the tip has it all.
    const QFontMetrics metrics(lblFindings->font());
    // Measures the text word-wrapped to the label's width and compares its height with the label's
    // height.
    const auto fits = [&](const QString& text) {
        return metrics
                   .boundingRect(QRect(0, 0, lblFindings->width(), 10000), Qt::TextWordWrap, text)
                   .height()
               <= lblFindings->height();
    };
    QString line = parts.join(QLatin1Char(' '));
    // Cuts at the last space before the final three characters and adds an ellipsis; with no such
    // space, two characters go. Each pass makes the text at least one character shorter, so the
    // loop ends.
    while (!fits(line) && line.size() > 1) {
        const qsizetype cut = line.lastIndexOf(u' ', line.size() - 3);
        line = (cut > 0 ? line.left(cut) : line.left(line.size() - 2)) + QStringLiteral("\u2026");
    }
    lblFindings->setText(line);
    lblFindings->setToolTip(sentences.join(QLatin1Char('\n')));
    // The tip keeps the full sentences even when the line was cut.
    lblFindings->setVisible(!parts.isEmpty());
}

void frmEdit::closeEvent(QCloseEvent* event)
{
    // The close box drops typed values only when the user says so, as
    // Discard does.
    if (result() == QDialog::Rejected && BoxTexts() != m_opened
        && m_dialogs.ShowMessage(this, QStringLiteral("Discard all the changes?"),
                                 MessageButtons::YesNo)
               != MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape is the close box: typed values go only when the user says so.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        m_host.Help(QStringLiteral("editor"));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEdit::Command1_Click()
{
    if (!RawData())
        return;
    UpdateORV();
    // The host hears of values it has not stored; only Update stores them.
    m_host.Calculated(m_data.CurrentClub, ChosenHeadType());
}

// The first character of the text that a club data file cannot hold, or
// nothing.
std::optional<QChar> Unstorable(const QString& text)
{
    // Each character is converted on its own, and the first that Utf8ToWindows1252 cannot map is
    // returned: "Head Ω" gives 'Ω'.
    for (const QChar c : text)
        if (!Utf8ToWindows1252(QString(c).toStdString()))
            return c;
    return std::nullopt;
}

void frmEdit::cmdReadings_Click()
{
    // A new window on each click; the one before is destroyed when the pointer is replaced.
    m_readingsWindow = std::make_unique<frmReadings>(
        m_readings, m_host.Calibration(), m_host.Uncertainties(), m_dialogs, this,
        txtClubNo->text() + QLatin1Char(' ') + txtClubName->text(), m_host.ShownUnits(),
        m_host.Fixture());
    // The set-ups are the document's: Head, Readings changes them.
    m_readingsWindow->KeepSetUpsFixed();
    // The readings reach the form only when the window applies them.
    connect(m_readingsWindow.get(), &frmReadings::Applied, this, &frmEdit::ApplyReadings);
    m_readingsWindow->show();
}

void frmEdit::ApplyReadings()
{
    m_readings = m_readingsWindow->Readings();
    // The calibration goes straight to the host, not through Update.
    m_host.StoreCalibration(m_readingsWindow->Calibration());
    // A head read on more set-ups than the six takes its moments from the
    // fit, which the window has checked can be made.
    ClubMeasurements taken{};
    // Where fitted holds, the quantities with a tare take their values from taken; all others, and
    // all of them otherwise, from the readings' own taken values.
    const bool fitted = NeedsFit(m_readings)
                        && !TakeHeadValues(m_readings, m_host.Fixture(), m_host.Uncertainties(),
                                           taken);
    for (ReadQuantity quantity : kAllReadQuantities) {
        const std::optional<double> value = fitted && HasTare(quantity)
                                                ? static_cast<double>(taken.*FieldOf(quantity))
                                                : ValueTaken(m_readings[quantity]);
        const auto number = std::ranges::find(m_numberBoxes, FieldOf(quantity), &NumberBox::field);
        // A quantity with no value, or with no box, leaves the form as it was.
        if (value && number != m_numberBoxes.end())
            number->box->setText(
                QString::fromStdString(FormatSingleToReadBack(static_cast<float>(*value))));
    }
}

void frmEdit::Command4_Click()
{
    // Reading comes first, so a box out of range stops Update before anything is checked or
    // stored.
    if (!RawData())
        return;
    const std::pair<QLineEdit*, QString> texts[] = {
        {txtClubNo, QStringLiteral("Head No.")},
        {txtClubName, QStringLiteral("Head Name")},
        {txtPictureName, QStringLiteral("the picture")}};
    for (const auto& [box, name] : texts) {
        // The first box holding a character a club data file cannot store stops Update and takes
        // focus.
        if (const auto c = Unstorable(box->text())) {
            ShowMessage(QStringLiteral("%1 holds \"%2\", which a club data file cannot store: it "
                                       "holds only Western European letters. Replace it, then "
                                       "Update again.")
                            .arg(name, QString(*c)));
            box->setFocus();
            return;
        }
    }
    const std::optional<HeadLot> lot = EnteredLot();
    if (!lot)
        return;
    const int slot = m_host.ActiveSlot();
    // Only slots 1 to HighestIndex can be stored to; with an empty list, nothing can.
    if (slot < 1 || slot > m_data.ClubList.HighestIndex()) {
        ShowMessage(QStringLiteral(
            "There is no club to store the values in. Add a club in the main window first."));
        return;
    }
    // The stored results always belong to the stored measurements.
    UpdateORV();
    // The type, readings and lot are stored together with the values.
    m_host.StoreEditedClub(slot, m_data.CurrentClub, m_data.CurrentResults, ChosenHeadType(),
                           m_readings, *lot);
    accept();
}

std::optional<HeadLot> frmEdit::EnteredLot()
{
    HeadLot lot{txtLot->text().trimmed().toStdString(), txtSerial->text().trimmed().toStdString(),
                txtMeasuredAt->text().trimmed().toStdString()};
    if (!LotNameFits(lot.lot)) {
        // toUcs4 counts a character outside the Basic Multilingual Plane once, not as its two
        // UTF-16 units.
        ShowMessage(QStringLiteral("Lot holds %1 characters, but a lot's name is at most %2. "
                                   "Shorten it, then Update again.")
                        .arg(txtLot->text().trimmed().toUcs4().size())
                        .arg(kMaxLotCharacters));
        txtLot->setFocus();
        return std::nullopt;
    }
    // An empty time is allowed; any other must parse to seconds.
    if (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt)) {
        ShowMessage(QStringLiteral("Measured at holds \"%1\", which is no date and time. Write "
                                   "it as 2026-03-14, 2026-03-14 09:30 or "
                                   "2026-03-14T09:30:00+01:00, then Update again.")
                        .arg(txtMeasuredAt->text().trimmed()));
        txtMeasuredAt->setFocus();
        return std::nullopt;
    }
    return lot;
}

void frmEdit::Command2_Click()
{
    // Only Yes rejects; No leaves the boxes as typed.
    if (m_dialogs.ShowMessage(this, QStringLiteral("Discard all the changes?"),
                              MessageButtons::YesNo)
        == MessageAnswer::Yes)
        reject();
}

void frmEdit::Command5_Click()
{
    // The preview form is made before the dialog opens.
    LoadPreview();
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = kPictureFilter;
    request.initialFolder = PictureStartFolder();
    request.fileMustExist = true;
    const FileChoice choice = m_dialogs.ShowPreviewDialog(this, request, *this);
    if (!choice.path.isEmpty())
        UsePicture(choice.path);
}

void frmEdit::UsePicture(const QString& path)
{
    // Each check that fails leaves the picture name and the remembered folder unchanged.
    if (!IsAcceptedPicture(path)) {
        ShowMessage(QStringLiteral("The picture's format is not support."));
        return;
    }
    // Saving would refuse the document later, far from the cause.
    if (!Utf8ToWindows1252(NativePath(path))) {
        ShowMessage(QStringLiteral("The name of this picture cannot be stored in a club data file, "
                                   "which holds only Western European letters. Rename the file "
                                   "or choose another."));
        return;
    }
    // The name is shown with the platform's separators, and that text is what ShowPicture loads.
    txtPictureName->setText(QDir::toNativeSeparators(path));
    m_pictureFolder = FolderOf(AbsolutePath(path));
    RememberFolderOf(FolderPurpose::Pictures, path);
    ShowPicture(txtPictureName->text());
}

QString frmEdit::PictureStartFolder() const
{
    // The current picture's folder comes first, then the last folder chosen here, then RaviDazov
    // under the current folder.
    const QString current = txtPictureName->text();
    if (FileExists(current))
        return FolderOf(AbsolutePath(current));
    if (!m_pictureFolder.isEmpty())
        return m_pictureFolder;
    return CurrentFolder() + QStringLiteral("/RaviDazov");
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only drag-enter and drop events on the picture are handled here; everything else goes on to
    // the dialog.
    if (watched != Image1 || (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop))
        return QDialog::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    // One local file; Browse's own checks tell the user what is wrong with it.
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    // Drag-enter only accepts; the drop itself uses the file.
    if (event->type() == QEvent::Drop)
        UsePicture(urls.front().toLocalFile());
    return true;
}

void frmEdit::Command6_Click()
{
    // Shows the picture stored with the club when it was loaded, not the one typed in the box.
    const QString stored = QString::fromStdString(m_loadedClub.PictureName);
    if (FileExists(stored))
        ShowPicture(stored);
}

void frmEdit::ShowPicture(const QString& path) { ShowPicture(*Image1, path); }

void frmEdit::ShowPicture(StretchedImage& image, const QString& path)
{
    try {
        image.SetPicture(LoadPicture(path));
    } catch (const PictureError& error) {
        // A picture that fails to load is reported, and the image keeps what it showed.
        ShowMessage(QString::fromStdString(error.what()));
    }
}

void frmEdit::ShowMessage(const QString& text)
{
    m_dialogs.ShowMessage(this, text, MessageButtons::Ok);
}

frmPreview& frmEdit::LoadPreview()
{
    // Made on first use, with no parent; PreviewRelease destroys it.
    if (!m_preview)
        m_preview = std::make_unique<frmPreview>(nullptr);
    return *m_preview;
}

void frmEdit::RefreshPreview()
{
    const QString path = QString::fromStdString(m_data.CurrentClub.PictureName);
    // With no picture name, the preview is left as it is.
    if (path.isEmpty())
        return;
    frmPreview& preview = LoadPreview();
    try {
        if (FileExists(path)) {
            preview.Image1->SetPicture(LoadPicture(path));
            return;
        }
    } catch (const PictureError&) {
        // The preview is only a courtesy: an undecodable file shows nothing.
    }
    // A missing or undecodable file clears the preview.
    preview.Image1->Clear();
}

QWidget* frmEdit::PreviewFrame() { return LoadPreview().Frame1; }

void frmEdit::FileHighlighted(const QString& path)
{
    frmPreview& preview = LoadPreview();
    // A file that is not a previewed picture, or does not exist, clears the preview rather than
    // keeping the last one.
    if (!IsPreviewedPicture(path) || !FileExists(path)) {
        preview.Image1->Clear();
        return;
    }
    ShowPicture(*preview.Image1, path);
}

void frmEdit::RestorePicture()
{
    const QString path = txtPictureName->text();
    // With an empty name, Image1 is left unchanged.
    if (path.isEmpty())
        return;
    try {
        Image1->SetPicture(LoadPicture(path));
    } catch (const PictureError&) {
        // Restoring is best effort: the picture stays as it is.
    }
}

void frmEdit::PreviewRelease() { m_preview.reset(); }

} // namespace orv::ui
