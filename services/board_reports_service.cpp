/*
 * Passes one event to each analytics sink whose bit is set in the mask, so Flurry and Firebase
 * bits together send it twice, once to each.
 */
#include "services/board_reports_service.h"

#include "services/analytics.h"

BoardReportsService& BoardReportsService::shared() {
    static BoardReportsService service;
    return service;
}

void BoardReportsService::logEvent(unsigned sinks, const ParamCollection& params) {
    if (sinks & kAnalyticsFlurry) flurry::logEvent(params);
    if (sinks & kAnalyticsFacebook) facebook::logEvent(params);
    if (sinks & kAnalyticsFirebase) firebase::logEvent(params);
    if (sinks & kAnalyticsAppsflyer) appsflyer::logEvent(params);
}
