#pragma once

#include "printing/reportlayout.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The pages of a counted report laid out ahead of the thread that draws
// them, by worker threads: laying a page out (breaking its texts into lines)
// costs about as much as drawing it, so a long PDF is written about as fast
// as it is drawn. Each worker lays out a run of pages at a time with its own
// copy of the template and its own reader of the rows; the pages come back
// in order, and a failure in a worker is thrown where its page is taken.
namespace printing {

class reportahead
{
public:
    // Pages first..last-1 of `counted` (which must be laid out whole).
    reportahead(const reporttemplate &t, const reportdata &d, const reportlayout &counted,
                int first, int last, int threads);
    ~reportahead();
    reportahead(const reportahead &) = delete;
    reportahead &operator=(const reportahead &) = delete;

    // Page `index`, the next in order, in the fonts of the template given at
    // the start; waits for it when it is not laid out yet.
    pagedescription take(int index);

    // How many workers a machine of this many cores gets: one core is the
    // drawing's, and a few workers are as many as the drawing can keep up
    // with.
    static int threadsfor(int cores);
    static constexpr int runpages = 16;

private:
    struct run
    {
        std::vector<layoutpage> pages;
        std::exception_ptr error;
    };
    void work(reporttemplate model);

    const reporttemplate &mt;
    const reportdata &md;
    // What the workers copy their layout from: nobody changes it.
    reportlayout mseed;
    int mfirst = 0;
    int mlast = 0;
    int mruns = 0;
    int mahead = 0;

    std::mutex mlock;
    std::condition_variable mchanged;
    std::map<int, run> mready;
    int mnext = 0;     // the next run a worker takes
    int mtaken = 0;    // the runs taken whole by the drawing
    bool mstop = false;
    std::vector<std::thread> mworkers;
};

} // namespace printing
