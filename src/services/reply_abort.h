#pragma once

class QNetworkReply;

// Ends a reply early (a time limit, a cancellation, an answer too large, its asker gone). A reply whose error is
// already set is left alone: its finished signal is on its way, and Qt warns when such a reply is aborted.
void abortUnlessFailed(QNetworkReply &reply);
