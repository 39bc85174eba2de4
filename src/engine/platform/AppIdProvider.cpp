/*
 * Simulates an app id service whose answers are scripted in its configuration. ReadAnswer parses
 * each script entry; GetAppId takes the next one and either throws at once, stays silent, or
 * schedules a delivery through the owner. A delivery calls the callback once, or twice when the
 * entry carries a follow-up answer.
 */
#include "engine/platform/AppIdProvider.h"

#include <stdexcept>

#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

using sdk_detail::BehaviourReader;

namespace {
bool ReadAnswer(BehaviourReader& e, AppIdProvider::Answer& out, bool allowThen) {
    using Kind = AppIdProvider::Answer::Kind;
    if (allowThen ? !e.Object({"id", "error", "none", "throw", "delay", "thread", "then"})
                  : !e.Object({"id", "error", "none", "throw", "delay", "thread"}))
        return false;
    // At most one outcome may be named: "id" with "error" counts 2 and fails. With none named, the
    // kind stays as the caller set it up.
    int kinds = int(e.Has("id")) + int(e.Has("error")) + int(e.Has("none")) + int(e.Has("throw"));
    if (kinds > 1) return e.Fail("give one of \"id\", \"error\", \"none\" and \"throw\"");
    std::string thread = "main";
    if (!e.Seconds("delay", out.delay) || !e.Word("thread", thread, {"main", "worker"})) return false;
    out.onWorker = thread == "worker";
    bool none = false;
    if (e.Has("id")) {
        out.kind = Kind::Id;
        if (!e.String("id", out.text)) return false;
    } else if (e.Has("error")) {
        out.kind = Kind::Error;
        if (!e.String("error", out.text)) return false;
    } else if (e.Has("throw")) {
        out.kind = Kind::Throw;
        if (!e.String("throw", out.text)) return false;
    } else if (e.Has("none")) {
        if (!e.Bool("none", none)) return false;
        // "none": false selects nothing, so the kind is left unchanged.
        if (none) out.kind = Kind::None;
    }
    if (!e.Has("then")) return true;
    BehaviourReader then = e.Member("then");
    out.then = std::make_shared<AppIdProvider::Answer>();
    out.then->delay = 0;
    // Passing false rejects a nested "then", which limits a script entry to two answers.
    if (!ReadAnswer(then, *out.then, false)) return false;
    // Throwing is only possible inside GetAppId itself, before anything is scheduled; Deliver
    // ignores this kind.
    if (out.then->kind == Kind::Throw) return then.Fail("a second answer cannot throw");
    return true;
}
} // namespace

AppIdProvider::AppIdProvider(SdkStandIns& owner)
    : SdkStandIn(owner, "app_id_provider") {}

void AppIdProvider::GetAppId(const std::string& activity, std::shared_ptr<AppIdProviderCallback> callback) {
    Record("GetAppId", {{"activity", activity}});
    const Answer answer = sdk_detail::NextOf(answers, _answersUsed);
    if (answer.kind == Answer::Kind::Throw) throw std::runtime_error(answer.text);
    if (answer.kind == Answer::Kind::None || !callback) return;
    // Resolved runs while the lambda is being built, before the delay starts, so a worker thread
    // only handles finished text.
    Owner().After(answer.delay, [this, answer = Resolved(answer), callback] {
        auto deliver = [this, answer, callback] {
            Deliver(answer, callback);
            if (answer.then) Deliver(*answer.then, callback);
        };
        if (answer.onWorker)
            Owner().OnWorkerThread(deliver);
        else
            deliver();
    });
}

// The default id is worked out on the main thread (it may touch the preference store).
AppIdProvider::Answer AppIdProvider::Resolved(Answer answer) {
    if (answer.kind == Answer::Kind::DefaultId) {
        answer.kind = Answer::Kind::Id;
        answer.text = DeviceIdentifier::ForScope("app-set");
    }
    // Copying an Answer shares its follow-up pointer with the configured list. A fresh object
    // keeps the resolved id out of that list, so a default follow-up is looked up again on each
    // use.
    if (answer.then) answer.then = std::make_shared<Answer>(Resolved(*answer.then));
    return answer;
}

void AppIdProvider::Deliver(const Answer& answer, const std::shared_ptr<AppIdProviderCallback>& callback) {
    switch (answer.kind) {
    // Resolved has already turned this kind into Id, so both share one path.
    case Answer::Kind::DefaultId:
    case Answer::Kind::Id:
        callback->onSuccess(answer.text);
        break;
    case Answer::Kind::Error:
        callback->onError(answer.text);
        break;
    case Answer::Kind::None:
    case Answer::Kind::Throw:
        break;
    }
}

bool AppIdProvider::Configure(BehaviourReader& r) {
    if (!r.Object({"present", "answers"}) || !r.Bool("present", present)) return false;
    return r.List("answers", answers,
                  [](BehaviourReader& e, Answer& out) { return ReadAnswer(e, out, true); });
}

} // namespace eng
