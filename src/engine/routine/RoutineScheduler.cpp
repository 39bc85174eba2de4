/*
 * Holds suspended coroutines in three queues, by the point of the frame where they continue. Each
 * pass first moves its queue out, so a coroutine that waits again while being resumed lands in the
 * fresh list and doesn't run twice in that pass. Entries with a routine state go through its
 * Resume and are dropped once done; the others are resumed by their bare handle.
 */
#include "engine/routine/RoutineScheduler.h"

#include <iterator>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace eng {

RoutineScheduler& RoutineScheduler::Current() { return World::Current()->Routines(); }

void RoutineScheduler::Add(Entry entry) {
    switch (entry.kind) {
    case WaitKind::FixedStep:
        _fixedWaits.push_back(std::move(entry));
        break;
    case WaitKind::EndOfFrame:
        _endOfFrameWaits.push_back(std::move(entry));
        break;
    default:
        _frameWaits.push_back(std::move(entry));
        break;
    }
}

void RoutineScheduler::AddReady(std::shared_ptr<RoutineState> state) {
    Entry e;
    e.state = std::move(state);
    e.kind = WaitKind::Ready;
    e.frame = frame;
    _frameWaits.push_back(std::move(e));
}

void RoutineScheduler::ResumeEntry(Entry& e) {
    if (e.state)
        e.state->Resume();
    else
        e.handle.resume();
}

void RoutineScheduler::ResumeFrameWaits(int64_t nowFrame, double nowTime, double nowRealtime) {
    // The clocks are updated before anything resumes, so timed waits begun during this pass
    // measure from the current frame.
    frame = nowFrame;
    time = nowTime;
    realtime = nowRealtime;
    // Waits added while resuming land in _frameWaits; those still waiting from
    // before keep their place ahead of them.
    std::vector<Entry> pending = std::move(_frameWaits);
    _frameWaits.clear();
    std::vector<Entry> kept;
    kept.reserve(pending.size());
    for (Entry& e : pending) {
        // Tested at the entry's turn, because a routine resumed earlier in this pass may have
        // stopped this one.
        if (e.state && e.state->IsDone()) continue;
        bool ready;
        switch (e.kind) {
        case WaitKind::Ready:
            ready = true;
            break;
        case WaitKind::NextFrame:
            ready = nowFrame > e.frame;
            break;
        case WaitKind::Seconds:
            // A later frame is required too, so a zero-length wait still yields: begun in frame 7,
            // it resumes in frame 8 at the earliest.
            ready = nowFrame > e.frame && nowTime >= e.until;
            break;
        case WaitKind::SecondsRealtime:
            ready = nowFrame > e.frame && nowRealtime >= e.until;
            break;
        case WaitKind::Until:
            // The frame test comes first, so the predicate isn't called in the frame where the
            // wait began.
            ready = nowFrame > e.frame && e.predicate();
            break;
        case WaitKind::While:
            ready = nowFrame > e.frame && !e.predicate();
            break;
        default:
            ready = true;
            break;
        }
        if (ready)
            ResumeEntry(e);
        else
            kept.push_back(std::move(e));
    }
    // With A, B and C pending, if only A is ready and it waits again, the new order is B, C, A.
    kept.insert(kept.end(), std::make_move_iterator(_frameWaits.begin()),
                std::make_move_iterator(_frameWaits.end()));
    _frameWaits = std::move(kept);
}

void RoutineScheduler::ResumeFixedWaits() {
    std::vector<Entry> pending;
    pending.swap(_fixedWaits);
    for (Entry& e : pending) {
        if (e.state && e.state->IsDone()) continue;
        ResumeEntry(e);
    }
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    std::vector<Entry> pending;
    pending.swap(_endOfFrameWaits);
    for (Entry& e : pending) {
        if (e.state && e.state->IsDone()) continue;
        ResumeEntry(e);
    }
}

void RoutineScheduler::Clear() {
    for (auto* list : {&_frameWaits, &_fixedWaits, &_endOfFrameWaits}) {
        // Entries with a state are left alone: RoutineState destroys its own frame, and doing it
        // here too would free it twice.
        for (Entry& e : *list)
            if (!e.state && e.handle) e.handle.destroy(); // a task frame nobody will resume
        list->clear();
    }
}

} // namespace eng
