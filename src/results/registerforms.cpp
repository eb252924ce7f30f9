#include "results/registerforms.h"

#include "results/frmpastquiz.h"
#include "results/frmclassresults.h"
#include "results/frmprogress.h"
#include "results/frmrepeatoptions.h"
#include "results/weakspotsquiz.h"
#include "shell/formlauncher.h"

namespace results {

void registerforms()
{
    formlauncher::add(QStringLiteral("frmrepeatoptions"), openfrmrepeatoptions);
    formlauncher::add(QStringLiteral("frmprogress"), openfrmprogress);
    formlauncher::add(QStringLiteral("frmpastquiz"), openfrmpastquiz);
    formlauncher::add(QStringLiteral("weakspotsquiz"), openweakspotsquiz);
    formlauncher::add(QStringLiteral("frmclassresults"), openfrmclassresults);
}

} // namespace results
