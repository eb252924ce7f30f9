#pragma once

#include <QString>

class apperror;

// Why the database refused a change, in words a user understands ("The disk
// is full."), from the error its statement gave.
QString storagecause(const apperror &error);

// True when the database refused for want of room or access (busy,
// read-only, a disk error, a full disk) rather than for what was written.
bool refusedbystorage(const apperror &error);
