#pragma once
// A message-box service for tests: records every box and answers from a queue (then from the
// responder, then with the box's first button). Installs itself on construction and restores
// the previous service on destruction.

#include "MessageService.h"

#include <QList>
#include <functional>

class ScriptedMessageService : public MessageService {
public:
    ScriptedMessageService() : m_previous(MessageService::replacement()) { setInstance(this); }
    ~ScriptedMessageService() override { setInstance(m_previous); }
    ScriptedMessageService(const ScriptedMessageService&) = delete;
    ScriptedMessageService& operator=(const ScriptedMessageService&) = delete;

    MsgButton show(const MessageRequest& request) override
    {
        shown.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (responder)
            return responder(request);
        // The first button in the order the real boxes use.
        for (const MsgButton button :
             {MsgButton::Ok, MsgButton::Yes, MsgButton::Retry, MsgButton::No, MsgButton::Cancel}) {
            if (request.buttons.testFlag(button))
                return button;
        }
        return MsgButton::Cancel;
    }

    QList<MessageRequest> shown;
    QList<MsgButton> answers;
    // Optional: runs while the "box" is open (for re-entrancy tests) and may choose the answer.
    std::function<MsgButton(const MessageRequest&)> responder;

private:
    MessageService* m_previous;
};
