/*
 * Lays out a range of report pages on worker threads, in runs of runpages pages, for one drawing
 * thread. Workers claim run numbers under mlock, lay the pages out unlocked and leave them in
 * mready. There take waits for its run, moves a page out and drops the run with its last page,
 * which lets the workers go further ahead.
 */
#include "printing/reportahead.h"

#include "platform/apperror.h"

namespace printing {

// Four cores give 3 workers and sixteen still 3; one core gives 0, raised to 1.
int reportahead::threadsfor(int cores)
{
    return qBound(1, cores - 1, 3);
}

reportahead::reportahead(const reporttemplate &t, const reportdata &d,
                         const reportlayout &counted, int first, int last, int threads)
    : mt(t), md(d), mseed(counted, t, d), mfirst(first), mlast(last)
{
    mruns = (last - first + runpages - 1) / runpages;
    threads = qMax(1, threads);
    mahead = 2 * threads + 1;
    // The copies of the template are made here, where its fonts are used:
    // a worker never touches a font of the drawing thread.
    for (int i = 0; i < threads; ++i)
        mworkers.emplace_back(&reportahead::work, this, mt.detached());
}

reportahead::~reportahead()
{
    {
        // Set under the lock, so that a worker about to wait cannot miss it.
        const std::lock_guard<std::mutex> hold(mlock);
        mstop = true;
    }
    mchanged.notify_all();
    for (std::thread &w : mworkers)
        w.join();
}

void reportahead::work(reporttemplate model)
{
    // The rows through a reader of this thread's own: a database connection
    // serves only the thread that opened it.
    std::unique_ptr<reportdata> data;
    std::unique_ptr<reportlayout> layout;
    std::exception_ptr broken;
    try {
        data = md.another();
        layout = std::make_unique<reportlayout>(mseed, model, *data);
    } catch (...) {
        // Kept for every run this worker claims, so that take throws it rather than waits for
        // ever.
        broken = std::current_exception();
    }
    while (true) {
        int index = 0;
        {
            std::unique_lock<std::mutex> hold(mlock);
            // With 3 threads mahead is 7: runs 0 to 6 may be claimed at once, and run 7 waits
            // until run 0 is taken whole.
            mchanged.wait(hold, [&] {
                return mstop || mnext >= mruns || mnext < mtaken + mahead;
            });
            if (mstop || mnext >= mruns)
                return;
            index = mnext++;
        }
        run out;
        if (broken) {
            out.error = broken;
        } else {
            try {
                const int from = mfirst + index * runpages;
                const int to = qMin(mlast, from + runpages);
                out.pages.reserve(size_t(to - from));
                for (int i = from; i < to; ++i)
                    out.pages.push_back(layout->describepage(i));
            } catch (...) {
                out.error = std::current_exception();
            }
        }
        {
            const std::lock_guard<std::mutex> hold(mlock);
            mready[index] = std::move(out);
        }
        mchanged.notify_all();
    }
}

// Pages must be taken in order and once each: a page is moved out, and a run already dropped is
// never laid out again.
pagedescription reportahead::take(int index)
{
    if (index < mfirst || index >= mlast)
        throw apperror(QStringLiteral("Report %1 has no page %2").arg(mt.name).arg(index + 1));
    const int which = (index - mfirst) / runpages;
    layoutpage page;
    bool last = false;
    {
        std::unique_lock<std::mutex> hold(mlock);
        mchanged.wait(hold, [&] { return mready.count(which) > 0; });
        run &r = mready[which];
        if (r.error)
            std::rethrow_exception(r.error);
        const size_t at = size_t((index - mfirst) % runpages);
        page = std::move(r.pages.at(at));
        last = at + 1 == r.pages.size();
        if (last) {
            mready.erase(which);
            mtaken = which + 1;
        }
    }
    if (last)
        mchanged.notify_all();
    // Done after the lock is released, so setting the fonts does not hold up the workers.
    return reportlayout::finish(std::move(page), mt);
}

} // namespace printing
