#include "ui/head/nominal_page.h"

#include "inertia/nominal_text.h"
#include "ui/head/nominal_numbers.h"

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
    button->setAutoDefault(false);
    return button;
}

std::optional<double> ReadNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString FieldText(double value) { return QString::number(value, 'g', 12); }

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
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        const QString name = QString::fromLatin1(kNominalQuantityNames[k].data(),
                                                 static_cast<int>(kNominalQuantityNames[k].size()));
        m_values[k] = Field(this, QStringLiteral("txtNominal") + name,
                            QStringLiteral("Nominal ") + name);
    }
    auto* grid = new QGridLayout;
    const auto row = [&](int at, const QString& caption, std::size_t first, std::size_t count,
                         QLineEdit* tolerance, const QString& toleranceCaption) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(m_values[first]);
        grid->addWidget(label, at, 0);
        for (std::size_t i = 0; i < count; ++i)
            grid->addWidget(m_values[first + i], at, 1 + static_cast<int>(i));
        if (tolerance == nullptr)
            return;
        auto* tolLabel = new QLabel(toleranceCaption, this);
        tolLabel->setBuddy(tolerance);
        grid->addWidget(tolLabel, at, 4);
        grid->addWidget(tolerance, at, 5);
    };
    row(0, QStringLiteral("Mass (&g):"), 0, 1, txtTolMass, QStringLiteral("\u00B1 g or %:"));
    row(1, QStringLiteral("CG x, y, z (mm):"), 1, 3, txtTolCM, QStringLiteral("\u00B1 mm:"));
    row(2, QStringLiteral("Txx, Tyy, Tzz (kg\u00B7cm\u00B2):"), 4, 3, txtTolT,
        QStringLiteral("\u00B1 kg\u00B7cm\u00B2 or %:"));
    // The sign convention where the elements are typed: they are the
    // tensor's, minus the products of inertia.
    row(3, QStringLiteral("Txy, Tyz, Tzx = \u2212P:"), 7, 3, nullptr, {});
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
    grid->addLayout(convention, 4, 1, 1, 5);
    grid->setVerticalSpacing(2);
    txtTolMass->setToolTip(QStringLiteral("Grams, or a percentage of the nominal mass (\"1%\")"));
    txtTolT->setToolTip(QStringLiteral("kg\u00B7cm\u00B2, or a percentage of the nominal's largest "
                                       "diagonal element (\"2%\")"));
    for (std::size_t k = 7; k < kNominalQuantities; ++k)
        m_values[k]->setToolTip(QStringLiteral("A tensor element in kg\u00B7cm\u00B2: minus the "
                                               "product of inertia P = \u222B xy dm"));

    QPushButton* paste = Button(this, "cmdPasteNominal", QStringLiteral("Pa&ste"));
    QPushButton* apply = Button(this, "cmdApplyNominal", QStringLiteral("&Apply"));
    QPushButton* clear = Button(this, "cmdClearNominal", QStringLiteral("C&lear"));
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
    Show(nullptr, std::nullopt, {}, false);
}

void NominalPage::Show(const HeadNumbers* numbers, const std::optional<HeadNominal>& nominal,
                       const InputUncertainties& inputs, bool editable)
{
    m_editable = editable && numbers != nullptr;
    for (QWidget* child : findChildren<QLineEdit*>())
        child->setEnabled(m_editable);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(m_editable);
    SayProblem({});
    SayConvention(std::nullopt);
    if (nominal) {
        Fill(*nominal);
    } else {
        for (QLineEdit* field : findChildren<QLineEdit*>())
            field->clear();
    }
    if (numbers != nullptr && nominal)
        txtComparison->setHtml(NominalComparisonHtml(*numbers, *nominal, inputs));
    else if (numbers != nullptr)
        txtComparison->setPlainText(
            QStringLiteral("This head has no nominal. Enter what CAD says it should be and "
                           "Apply, or Paste a CAD program's mass properties."));
    else
        txtComparison->setPlainText(QStringLiteral("No stored head is shown."));
}

void NominalPage::Fill(const HeadNominal& nominal)
{
    const auto values = nominal.Values();
    for (std::size_t k = 0; k < kNominalQuantities; ++k)
        m_values[k]->setText(FieldText(values[k]));
    txtTolMass->setText(ToleranceText(nominal.TolMass));
    txtTolCM->setText(ToleranceText(nominal.TolCM));
    txtTolT->setText(ToleranceText(nominal.TolT));
}

void NominalPage::SayProblem(const QString& problem)
{
    lblNominalProblem->setText(problem);
    lblNominalProblem->setVisible(!problem.isEmpty());
}

void NominalPage::SayConvention(std::optional<OffDiagonalConvention> convention)
{
    m_pastedAs = convention;
    lblNominalConvention->setText(convention ? ReadAs(*convention) : QString());
    cmdNominalConvention->setText(convention ? SwitchTo(*convention) : QString());
    lblNominalConvention->setVisible(convention.has_value());
    cmdNominalConvention->setVisible(convention.has_value());
}

std::optional<HeadNominal> NominalPage::FromFields()
{
    std::array<double, kNominalQuantities> values{};
    for (std::size_t k = 0; k < kNominalQuantities; ++k) {
        const std::optional<double> value = ReadNumber(m_values[k]->text());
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
    if (!(values[0] > 0)) {
        SayProblem(QStringLiteral("The nominal mass is not above 0."));
        return std::nullopt;
    }
    HeadNominal nominal;
    nominal.Mass = values[0];
    std::copy_n(values.begin() + 1, 3, nominal.CM.begin());
    std::copy_n(values.begin() + 4, 6, nominal.Tensor.begin());
    struct Tolerance {
        QLineEdit* field;
        std::optional<NominalTolerance> HeadNominal::*member;
        bool mayBePercent;
    };
    for (const Tolerance& t : {Tolerance{txtTolMass, &HeadNominal::TolMass, true},
                               Tolerance{txtTolCM, &HeadNominal::TolCM, false},
                               Tolerance{txtTolT, &HeadNominal::TolT, true}}) {
        QString text = t.field->text().trimmed();
        if (text.isEmpty())
            continue;
        const bool percent = text.endsWith(u'%');
        if (percent)
            text.chop(1);
        const std::optional<double> amount = ReadNumber(text);
        if (!amount || *amount < 0 || (percent && !t.mayBePercent)) {
            SayProblem(QStringLiteral("The tolerance \"%1\" is not an amount of 0 or more%2.")
                           .arg(t.field->text(), t.mayBePercent ? QStringLiteral(" or a percentage")
                                                                : QStringLiteral(" in mm")));
            t.field->setFocus();
            return std::nullopt;
        }
        nominal.*t.member = NominalTolerance{*amount, percent};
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
        const NominalText pasted = ReadNominalText(QApplication::clipboard()->text().toStdString());
        // The tolerances stay as they are entered.
        const auto values = pasted.nominal.Values();
        for (std::size_t k = 0; k < kNominalQuantities; ++k)
            m_values[k]->setText(FieldText(values[k]));
        SayProblem({});
        SayConvention(pasted.convention);
    } catch (const NominalTextError& error) {
        SayProblem(QStringLiteral("The clipboard holds no nominal: %1.")
                       .arg(QString::fromStdString(error.what())));
    }
}

void NominalPage::cmdNominalConvention_Click()
{
    if (!m_editable || !m_pastedAs)
        return;
    // Txy, Tyz, Tzx: whatever of them reads as a number, even if retyped.
    for (std::size_t k = 7; k < kNominalQuantities; ++k)
        if (const std::optional<double> value = ReadNumber(m_values[k]->text()))
            m_values[k]->setText(FieldText(0.0 - *value));
    SayConvention(Other(*m_pastedAs));
}

void NominalPage::cmdClearNominal_Click()
{
    if (m_editable)
        Q_EMIT NominalChosen(std::nullopt);
}

} // namespace orv::ui
