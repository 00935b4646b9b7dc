#pragma once
// The numeric editor's input control: a line edit that holds a number exactly (64-bit integers when it has
// no decimals, doubles otherwise), steps it with the arrow keys and tells whether what is typed is a number
// inside its range, so that the editor can refuse the rest with a message instead of changing it.

#include "Platform/QuorVariant.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <functional>

namespace Quor {

class TQuorGridNumberBox : public QLineEdit {
public:
    // What the text says: no number at all, a number outside the range, or a value.
    enum class TTextState { NotANumber, OutOfRange, Valid };

    explicit TQuorGridNumberBox(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    double GetMinimum() const { return FMinimum; }
    double GetMaximum() const { return FMaximum; }
    // 0 or less: whole numbers only, held as 64-bit integers.
    void SetDecimals(int decimals);
    int GetDecimals() const { return FDecimals; }
    void SetSingleStep(double step) { FSingleStep = step; }
    double GetSingleStep() const { return FSingleStep; }
    // Stepping past an end continues from the other end.
    void SetWrapping(bool wrapping) { FWrapping = wrapping; }
    bool GetWrapping() const { return FWrapping; }

    // An empty text becomes "0".
    void SetText(const QString& text);
    // Shows a number (a clear value as "0") without raising OnTyping.
    void SetValue(const Variant& value);
    // The typed number (integer or double; 0 for an empty box), Unassigned when the text is no number.
    Variant GetValue() const;
    TTextState GetTextState() const;
    // Moves the value by steps × the single step, within the range (around it with wrapping).
    void StepBy(int steps);

    // Raised for every change the user makes to the text.
    std::function<void()> OnTyping;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TParsed {
        TTextState State = TTextState::NotANumber;
        Variant Value;
    };
    TParsed Parse(const QString& text) const;
    bool InRange(const Variant& value) const;
    QString NumberText(const Variant& value) const;

    QRegularExpressionValidator* FValidator; // owned by this widget
    double FMinimum = -1e300;
    double FMaximum = 1e300;
    int FDecimals = 0;
    double FSingleStep = 1;
    bool FWrapping = false;
};

} // namespace Quor
