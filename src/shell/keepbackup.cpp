#include "shell/keepbackup.h"

#include "shell/messagebox.h"
#include "userdata/snapshot.h"

#include <cstdio>

bool keepbackup(QWidget *parent)
{
    const snapshot::result r = snapshot::take();
    if (!r.ok)
        messagebox::exclamation(snapshot::failedmessage(r), parent);
    return r.ok;
}

bool keepbackupquietly()
{
    const snapshot::result r = snapshot::take();
    if (!r.ok)
        std::fprintf(stderr, "%s\n", snapshot::failedmessage(r).toLocal8Bit().constData());
    return r.ok;
}
