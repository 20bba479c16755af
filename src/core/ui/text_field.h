#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

class QAction;

#include <functional>
#include <optional>
#include <string_view>

namespace kv::ui {

// What a field keeps of the text typed into it: given the whole text after an edit, the text to keep.
using InputFilter = std::function<QString(const QString&)>;

namespace filters {
// Amounts: only the leading run of the text that reads as digits, at most one point and at most
// `decimals` digits after it ("12.345" keeps "12.34", "1a2" keeps "1").
InputFilter decimal(int decimals);
// Digits only, at most `maxLength` of them (0: no limit); every other character is dropped.
InputFilter digits(int maxLength = 0);
// At most `maxLength` characters.
InputFilter maxLength(int length);
}  // namespace filters

// A one-line text field in the kit's look (rounded, outlined, the accent on focus), with an optional
// leading icon and an input filter applied after every edit, the cursor kept where it was.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    void setFilter(InputFilter filter);
    void setLeadingIcon(std::string_view iconName);
    // The error line under the field is the caller's; this only marks the field red.
    void setError(bool error);
    bool hasError() const { return error_; }

protected:
    // Puts the leading icon where it belongs (the start side of the field's own direction).
    virtual void placeLeadingIcon();
    QAction* leadingIcon_ = nullptr;

private:
    void restyle();

    InputFilter filter_;
    bool error_ = false;
};

// A field for amounts and quantities: a decimal filter, the digits kept left to right in every
// language, and the value read as a number (nothing while empty or a lone point). A field with a
// leading icon still follows the form around it: right to left, the icon and the digits are on the
// right, like the other fields' icons and texts.
class NumberField : public TextField {
    Q_OBJECT
public:
    explicit NumberField(int decimals = 2, QWidget* parent = nullptr);
    std::optional<double> value() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeLeadingIcon() override;

private:
    QWidget* watchedParent_ = nullptr;
};

// A line edit without a frame or ground (a big figure typed in place), its text in `ink`; flush
// also drops the fields' inner padding.
void makeBare(QLineEdit* field, const QColor& ink, bool flush = true);

// A text of a few lines in the fields' look: a light rounded border on a pale ground, the
// highlight's border while it has the focus.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);
};

}  // namespace kv::ui
