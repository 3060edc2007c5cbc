#pragma once

#include <QValidator>

class QLineEdit;

/// Takes only a name that Save writes and Open Skin Code reads back: a typed or pasted control
/// character is refused, and the name stops at the longest one kept.
class NameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    /// Holds the line edit's typing to such names.
    static void hold(QLineEdit *edit);
};
