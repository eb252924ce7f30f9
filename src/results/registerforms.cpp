#include "results/registerforms.h"

#include "results/frmpastquiz.h"
#include "results/frmprogress.h"
#include "results/frmrepeatoptions.h"
#include "shell/formlauncher.h"

namespace results {

void registerforms()
{
    formlauncher::add(QStringLiteral("frmrepeatoptions"), openfrmrepeatoptions);
    formlauncher::add(QStringLiteral("frmprogress"), openfrmprogress);
    formlauncher::add(QStringLiteral("frmpastquiz"), openfrmpastquiz);
}

} // namespace results
