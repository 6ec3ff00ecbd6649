/*
 * Narrows the general dialog session to colours, cutting them to 24 bits on the way in and out; a
 * cancel stays an empty optional.
 */
#include "components/gui/colour/ColourDialogSession.h"

bool ColourDialogSession::Open(COLORREF initial, Answer answer)
{
    return m_session.Open<COLORREF>(
        [initial](DialogHandler& handler) { return handler.ChooseColour(ColourRequest{initial & 0xFFFFFFu}); },
        [answer = std::move(answer)](std::optional<COLORREF> chosen) {
            answer(chosen ? std::optional<COLORREF>(*chosen & 0xFFFFFFu) : std::nullopt);
        });
}
