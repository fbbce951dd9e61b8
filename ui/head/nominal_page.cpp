/*
 * Lets the user type, paste and apply a head's CAD nominal, and shows the comparison below. Each
 * value box keeps, in a dynamic property, the stored-unit number it was last filled with. Every
 * parse hands StoredNumber the box's text, its factor from the stored unit and that property. Show
 * refills the boxes, the unit captions and the comparison for each head. Apply parses everything
 * through FromFields and emits NominalChosen, and Clear emits it empty. Paste fills only the
 * values and records the convention its off-diagonal numbers were read in, which the convention
 * button flips by negating them.
 */
#include "ui/head/nominal_page.h"

#include "inertia/nominal_text.h"
#include "ui/head/nominal_numbers.h"
#include "ui/platform/readings_text.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>
#include <variant>

namespace orv::ui {
namespace {

QLineEdit* Field(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessible);
    field->setMinimumWidth(60);
    return field;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // This keeps the button from becoming the default that Return presses when the page sits
    // inside a dialog.
    button->setAutoDefault(false);
    return button;
}

std::optional<double> ReadNumber(const QString& text)
{
    bool ok = false;
    // The C locale takes '.' as the decimal point whatever the user's locale. Surrounding spaces
    // are trimmed, and a conversion that succeeds but is not finite is refused.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// What a box was filled with, in the stored unit, kept beside its text.
constexpr const char* kFilled = "storedValue";

// The indexes of the first mass, length and moment among the nominal's
// values.
constexpr std::size_t kMassAt = 0;
// The nominal's values are indexed as follows: mass at 0, CG x, y, z at 1 to 3, the tensor's
// diagonal at 4 to 6 and its off-diagonal elements at 7 to 9. PerStored and the constructor's rows
// depend on these boundaries.
constexpr std::size_t kLengthAt = 1;
constexpr std::size_t kMomentAt = 4;

// Beside the fields, what the pasted numbers were read as, and the switch's
// caption: the other.
QString ReadAs(OffDiagonalConvention convention)
{
    return convention == OffDiagonalConvention::Products
               ? QStringLiteral("read as products of inertia, P = \u222Bxy dm")
               : QStringLiteral("read as tensor elements, T = \u2212\u222Bxy dm");
}

QString SwitchTo(OffDiagonalConvention convention)
{
    return convention == OffDiagonalConvention::Products
               ? QStringLiteral("Read as &tensor elements")
               : QStringLiteral("Read as &products of inertia");
}

OffDiagonalConvention Other(OffDiagonalConvention convention)
{
    return convention == OffDiagonalConvention::Products ? OffDiagonalConvention::Tensor
                                                         : OffDiagonalConvention::Products;
}

// A word of the problem longer than a few dozen characters (a pasted
// 500-digit "mass") is cut, before the label is laid out: a word-wrapped
// label is as wide as its longest word, and would widen the window.
QString WithLongWordsCut(const QString& text)
{
    // For example, a 500-character word becomes its first 40 characters followed by "... (500
    // characters)". Only spaces split words.
    constexpr qsizetype kLongestWord = 40;
    QStringList words = text.split(u' ');
    for (QString& word : words)
        if (word.size() > kLongestWord)
            word = word.left(kLongestWord) + QStringLiteral("... (%1 characters)").arg(word.size());
    return words.join(u' ');
}

} // namespace

NominalPage::NominalPage(QWidget* parent)
    : QWidget(parent)
    , txtTolMass(Field(this, QStringLiteral("txtTolMass"), QStringLiteral("Tolerance of the mass")))
    , txtTolCM(Field(this, QStringLiteral("txtTolCM"),
                     QStringLiteral("Tolerance of each centre of gravity coordinate")))
    , txtTolT(Field(this, QStringLiteral("txtTolT"),
                    QStringLiteral("Tolerance of each tensor element")))
    , lblNominalConvention(new QLabel(this))
    , cmdNominalConvention(Button(this, "cmdNominalConvention", {}))
    , lblNominalProblem(new QLabel(this))
    , txtComparison(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("fraNominal"));
    // One box per nominal quantity, each named "txtNominal" plus the quantity's name from
    // kNominalQuantityNames.
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        const QString name = QString::fromLatin1(kNominalQuantityNames[k].data(),
                                                 static_cast<int>(kNominalQuantityNames[k].size()));
        m_values[k] = Field(this, QStringLiteral("txtNominal") + name,
                            QStringLiteral("Nominal ") + name);
    }
    auto* grid = new QGridLayout;
    // Their captions name the units chosen (NameUnits).
    const auto row = [&](int at, std::size_t first, std::size_t count, QLineEdit* tolerance,
                         std::size_t label) {
        auto* caption = new QLabel(this);
        caption->setBuddy(m_values[first]);
        grid->addWidget(caption, at, 0);
        m_unitLabels[label] = caption;
        for (std::size_t i = 0; i < count; ++i)
            grid->addWidget(m_values[first + i], at, 1 + static_cast<int>(i));
        if (tolerance == nullptr)
            return;
        auto* tolLabel = new QLabel(this);
        tolLabel->setBuddy(tolerance);
        grid->addWidget(tolLabel, at, 4);
        grid->addWidget(tolerance, at, 5);
        m_unitLabels[label + 3] = tolLabel;
    };
    row(0, kMassAt, 1, txtTolMass, 0);
    row(1, kLengthAt, 3, txtTolCM, 1);
    // The moment row takes only the diagonal, indices 4 to 6. The off-diagonal boxes 7 to 9 get
    // their own row below, with no tolerance box of their own; txtTolT's caption speaks of each
    // tensor element.
    row(2, kMomentAt, 3, txtTolT, 2);
    // The sign convention where the elements are typed: they are the
    // tensor's, minus the products of inertia.
    auto* products = new QLabel(QStringLiteral("Txy, Tyz, Tzx = \u2212P:"), this);
    products->setBuddy(m_values[7]);
    grid->addWidget(products, 3, 0);
    for (std::size_t i = 0; i < 3; ++i)
        grid->addWidget(m_values[7 + i], 3, 1 + static_cast<int>(i));
    lblNominalConvention->setObjectName(QStringLiteral("lblNominalConvention"));
    cmdNominalConvention->setAccessibleName(
        QStringLiteral("Read the pasted off-diagonal numbers in the other convention"));
    cmdNominalConvention->setToolTip(
        QStringLiteral("The pasted off-diagonal numbers were the other convention's: negate them"));
    connect(cmdNominalConvention, &QPushButton::clicked, this,
            &NominalPage::cmdNominalConvention_Click);
    auto* convention = new QHBoxLayout;
    convention->addWidget(lblNominalConvention);
    convention->addWidget(cmdNominalConvention);
    convention->addStretch(1);
    // The convention line spans columns 1 to 5, under the value rows.
    grid->addLayout(convention, 4, 1, 1, 5);
    grid->setVerticalSpacing(2);
    // NameUnits writes into m_unitLabels, so it has to run after the rows above have filled them.
    NameUnits();
    // Tab goes as the rows read: each row's values, then its tolerance.
    const std::array<QWidget*, kNominalQuantities + 3> order = {
        m_values[0], txtTolMass,  m_values[1], m_values[2], m_values[3], txtTolCM,   m_values[4],
        m_values[5], m_values[6], txtTolT,     m_values[7], m_values[8], m_values[9]};
    // Each widget is chained to the next, so Tab visits the 13 widgets in the array's order.
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);

    QPushButton* paste = Button(this, "cmdPasteNominal", QStringLiteral("Pa&ste"));
    // Alt+A is the main window's Head menu, beside which the tab docks.
    QPushButton* apply = Button(this, "cmdApplyNominal", QStringLiteral("App&ly"));
    QPushButton* clear = Button(this, "cmdClearNominal", QStringLiteral("Clea&r"));
    paste->setToolTip(QStringLiteral("A CAD program's mass properties text, or a row of Mass, "
                                     "CMx, CMy, CMz, Txx, Tyy, Tzz, Txy, Tyz, Tzx"));
    connect(paste, &QPushButton::clicked, this, &NominalPage::cmdPasteNominal_Click);
    connect(apply, &QPushButton::clicked, this, &NominalPage::cmdApplyNominal_Click);
    connect(clear, &QPushButton::clicked, this, &NominalPage::cmdClearNominal_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(paste);
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(apply);

    lblNominalProblem->setObjectName(QStringLiteral("lblNominalProblem"));
    lblNominalProblem->setWordWrap(true);
    lblNominalProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    txtComparison->setObjectName(QStringLiteral("txtComparison"));
    txtComparison->setAccessibleName(QStringLiteral("The head compared with its nominal"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(lblNominalProblem);
    layout->addWidget(txtComparison, 1);
    // The page starts with no head. That makes m_editable false, so every box and button is
    // disabled until Show is given numbers.
    Show(nullptr, std::nullopt, {}, false);
}

void NominalPage::NameUnits()
{
    // Decimals 2 and 4 are the ones UnitOf uses for the comparison table, so these captions and
    // the table's headers name the same units.
    const QString mass = MassShown(m_units, 2).name;
    const QString length = MmShown(m_units, 2).name;
    const QString moment = MomentShown(m_units, 4).name;
    // The '&' makes the unit name's first letter the mnemonic that focuses the mass box, this
    // caption's buddy.
    m_unitLabels[0]->setText(QStringLiteral("Mass (&%1):").arg(mass));
    m_unitLabels[1]->setText(QStringLiteral("CG x, y, z (%1):").arg(length));
    m_unitLabels[2]->setText(QStringLiteral("Txx, Tyy, Tzz (%1):").arg(moment));
    m_unitLabels[3]->setText(QStringLiteral("\u00B1 %1 or %:").arg(mass));
    m_unitLabels[4]->setText(QStringLiteral("\u00B1 %1:").arg(length));
    m_unitLabels[5]->setText(QStringLiteral("\u00B1 %1 or %:").arg(moment));
    txtTolMass->setToolTip(
        QStringLiteral("In %1, or a percentage of the nominal mass (\"1%\")").arg(mass));
    txtTolT->setToolTip(QStringLiteral("In %1, or a percentage of the nominal's largest "
                                       "diagonal element (\"2%\")")
                            .arg(moment));
    for (std::size_t k = 7; k < kNominalQuantities; ++k)
        m_values[k]->setToolTip(QStringLiteral("A tensor element in %1: minus the "
                                               "product of inertia P = \u222B xy dm")
                                    .arg(moment));
}

double NominalPage::PerStored(std::size_t k) const
{
    // Index 0 converts from grams, 1 to 3 from millimetres and 4 onward from kg-cm^2, each into
    // the chosen unit.
    if (k < kLengthAt)
        return PerGram(m_units.mass);
    if (k < kMomentAt)
        return PerMm(m_units.length);
    return PerKgCm2(m_units.moment);
}

void NominalPage::Show(const HeadNumbers* numbers, const std::optional<HeadNominal>& nominal,
                       const InputUncertainties& inputs, bool editable, const DisplayUnits& units)
{
    m_units = units;
    NameUnits();
    // Without a head nothing can be edited, whatever `editable` says.
    m_editable = editable && numbers != nullptr;
    // findChildren reaches every line edit, tolerance boxes included, and every button, the
    // convention switch included.
    for (QWidget* child : findChildren<QLineEdit*>())
        child->setEnabled(m_editable);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(m_editable);
    // Any earlier problem and pasted convention are dropped, because the boxes are about to be
    // refilled.
    SayProblem({});
    SayConvention(std::nullopt);
    if (nominal) {
        Fill(*nominal);
    } else {
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            field->clear();
            // The kept stored value is cleared as well, so none from the previous head stays
            // beside an emptied box.
            field->setProperty(kFilled, QVariant());
        }
    }
    if (numbers != nullptr && nominal)
        txtComparison->setHtml(NominalComparisonHtml(*numbers, *nominal, inputs, units));
    else if (numbers != nullptr)
        txtComparison->setPlainText(
            QStringLiteral("This head has no nominal. Enter what CAD says it should be and "
                           "Apply, or Paste a CAD program's mass properties."));
    else
        txtComparison->setPlainText(QStringLiteral("No stored head is shown."));
}

void NominalPage::ShowValues(const std::array<double, kNominalQuantities>& values)
{
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        // The exact stored value is kept beside the text, which ShownNumber makes with the box's
        // factor.
        m_values[k]->setProperty(kFilled, values[k]);
        m_values[k]->setText(ShownNumber(values[k], PerStored(k)));
    }
}

void NominalPage::Fill(const HeadNominal& nominal)
{
    ShowValues(nominal.Values());
    // A percentage is no amount of a unit.
    const auto show = [](QLineEdit* field, const std::optional<NominalTolerance>& tolerance,
                         double per) {
        // Only an absolute tolerance gets a kept stored value and a unit conversion. A percentage
        // is shown through ToleranceText as it was entered, and no tolerance leaves the box empty.
        const bool amount = tolerance && !tolerance->percent;
        field->setProperty(kFilled, amount ? QVariant(tolerance->amount) : QVariant());
        field->setText(amount ? ShownNumber(tolerance->amount, per) : ToleranceText(tolerance));
    };
    show(txtTolMass, nominal.TolMass, PerStored(kMassAt));
    show(txtTolCM, nominal.TolCM, PerStored(kLengthAt));
    show(txtTolT, nominal.TolT, PerStored(kMomentAt));
}

void NominalPage::SayProblem(const QString& problem)
{
    lblNominalProblem->setText(WithLongWordsCut(problem));
    lblNominalProblem->setVisible(!problem.isEmpty());
}

void NominalPage::SayConvention(std::optional<OffDiagonalConvention> convention)
{
    // m_pastedAs is set only by a paste or by the switch, and it gates the switch's handler.
    m_pastedAs = convention;
    lblNominalConvention->setText(convention ? ReadAs(*convention) : QString());
    cmdNominalConvention->setText(convention ? SwitchTo(*convention) : QString());
    lblNominalConvention->setVisible(convention.has_value());
    cmdNominalConvention->setVisible(convention.has_value());
}

std::optional<HeadNominal> NominalPage::FromFields()
{
    std::array<double, kNominalQuantities> values{};
    // The loop stops at the first box that does not read: it names the quantity and the text, puts
    // focus there, and nothing is applied.
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        const std::optional<double> value = StoredNumber(
            m_values[k]->text(), PerStored(k), m_values[k]->property(kFilled), ReadNumber);
        if (!value) {
            SayProblem(
                QStringLiteral("The nominal %1 \"%2\" is not a number.")
                    .arg(QString::fromLatin1(kNominalQuantityNames[k].data(),
                                             static_cast<int>(kNominalQuantityNames[k].size())),
                         m_values[k]->text()));
            m_values[k]->setFocus();
            return std::nullopt;
        }
        values[k] = *value;
    }
    // The test is written as !(x > 0) so that zero, negative and NaN masses are all refused.
    if (!(values[0] > 0)) {
        SayProblem(QStringLiteral("The nominal mass is not above 0."));
        return std::nullopt;
    }
    HeadNominal nominal = HeadNominal::OfValues(values);
    // Describes one tolerance box: where its result goes (a pointer to member), whether a
    // percentage is allowed, and which index's unit factor converts an absolute amount.
    struct Tolerance {
        QLineEdit* field;
        std::optional<NominalTolerance> HeadNominal::*member;
        bool mayBePercent;
        std::size_t unitOf;
    };
    for (const Tolerance& t : {Tolerance{txtTolMass, &HeadNominal::TolMass, true, kMassAt},
                               Tolerance{txtTolCM, &HeadNominal::TolCM, false, kLengthAt},
                               Tolerance{txtTolT, &HeadNominal::TolT, true, kMomentAt}}) {
        // ReadToleranceText calls back with the number's text and whether it is a percentage. A
        // percentage is read as a plain number; an amount goes through StoredNumber with this
        // box's factor and kept value.
        const ToleranceRead read = ReadToleranceText(
            t.field->text().trimmed().toStdString(), t.mayBePercent,
            [&](std::string_view number, bool percent) {
                const QString text = QString::fromUtf8(number.data(),
                                                       static_cast<qsizetype>(number.size()));
                return percent ? ReadNumber(text)
                               : StoredNumber(text, PerStored(t.unitOf), t.field->property(kFilled),
                                              ReadNumber);
            });
        // The first bad tolerance stops the apply. The CG box accepts no percentage, so its
        // message names the length unit instead.
        if (const auto* fault = std::get_if<ToleranceFault>(&read)) {
            SayProblem(*fault == ToleranceFault::OverAHundredPercent
                           ? QStringLiteral("The tolerance \"%1\" is over 100 % of the value, "
                                            "which would allow any sign.")
                                 .arg(t.field->text())
                           : QStringLiteral("The tolerance \"%1\" is not an amount of 0 or more%2.")
                                 .arg(t.field->text(),
                                      t.mayBePercent
                                          ? QStringLiteral(" or a percentage")
                                          : QStringLiteral(" in ") + MmShown(m_units, 2).name));
            t.field->setFocus();
            return std::nullopt;
        }
        nominal.*t.member = std::get<std::optional<NominalTolerance>>(read);
    }
    return nominal;
}

void NominalPage::cmdApplyNominal_Click()
{
    if (!m_editable)
        return;
    if (const std::optional<HeadNominal> nominal = FromFields()) {
        // The fields now hold what is applied: tensor elements.
        SayConvention(std::nullopt);
        Q_EMIT NominalChosen(nominal);
    }
}

void NominalPage::cmdPasteNominal_Click()
{
    if (!m_editable)
        return;
    try {
        // If the parse throws NominalTextError, every box stays as it was.
        const NominalText pasted = ReadNominalText(QApplication::clipboard()->text().toStdString());
        // The tolerances stay as they are entered.
        ShowValues(pasted.nominal.Values());
        SayProblem({});
        // The convention the text was read in is remembered, so the switch can negate the
        // off-diagonals if the text used the other one.
        SayConvention(pasted.convention);
    } catch (const NominalTextError& error) {
        SayProblem(QStringLiteral("The clipboard holds no nominal: %1.")
                       .arg(QString::fromStdString(error.what())));
    }
}

void NominalPage::cmdNominalConvention_Click()
{
    // The switch works only after a paste; an apply clears m_pastedAs.
    if (!m_editable || !m_pastedAs)
        return;
    // Txy, Tyz, Tzx: whatever of them reads as a number, even if retyped.
    for (std::size_t k = 7; k < kNominalQuantities; ++k) {
        const std::optional<double> value = StoredNumber(
            m_values[k]->text(), PerStored(k), m_values[k]->property(kFilled), ReadNumber);
        // A box that does not read is left alone, while the convention still flips.
        if (value) {
            // 0.0 − x, not −x, so that a zero element becomes +0 and never shows as "-0".
            m_values[k]->setProperty(kFilled, 0.0 - *value);
            m_values[k]->setText(ShownNumber(0.0 - *value, PerStored(k)));
        }
    }
    // Flipping twice brings back the convention the paste first reported.
    SayConvention(Other(*m_pastedAs));
}

void NominalPage::cmdClearNominal_Click()
{
    // This only emits an empty nominal; the boxes are cleared when Show is next called with no
    // nominal.
    if (m_editable)
        Q_EMIT NominalChosen(std::nullopt);
}

} // namespace orv::ui
