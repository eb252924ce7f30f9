#pragma once

#include <QString>

class apperror;

// Why the database refused a change, in words a user understands ("The disk
// is full."), from the error its statement gave.
QString storagecause(const apperror &error);
