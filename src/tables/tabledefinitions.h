#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// A problem with a table definitions or conversion lists file; what() names the file, the
// definition and the member.
class DefinitionError : public std::runtime_error {
public:
    explicit DefinitionError(const QString &message);
};

// The "Nombre" of every member of the top-level object of a definitions file in the resource
// directory, in file order. Throws DefinitionError.
QStringList getNamesFromJson(const QString &fileName);
