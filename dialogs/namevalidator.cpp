/*
 * Limits a line edit to text in which NameProblem() finds no problem, at most MaxNameLength
 * characters long.
 */
#include "namevalidator.h"

#include "skincodereader.h"

#include <QLineEdit>

QValidator::State NameValidator::validate(QString &input, int &) const
{
    return NameProblem(input).isEmpty() ? Acceptable : Invalid;
}

void NameValidator::hold(QLineEdit *edit)
{
    edit->setMaxLength(int(MaxNameLength));
    edit->setValidator(new NameValidator(edit));
}
