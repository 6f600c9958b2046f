#include "drawing/CPrintQueue.h"

CPrintJob::~CPrintJob() = default;

CPrintQueue::CPrintQueue(QPrinter *printer)
    : m_printer(printer)
{
}

CPrintQueue::~CPrintQueue() = default;

void CPrintQueue::addJob(std::unique_ptr<CPrintJob> job)
{
    m_jobs.push_back(std::move(job));
}

bool CPrintQueue::print(QWidget *)
{
    return false;
}
