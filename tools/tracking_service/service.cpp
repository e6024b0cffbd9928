#include "tools/tracking_service/service.h"

#include <httplib.h>

#include <chrono>
#include <charconv>

#include "tools/tracking_service/demo_data.h"

namespace radar::service {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kFaultPrefix = "FAULT-";         // the detection answer of the number faults
constexpr const char* kHistoryFaultPrefix = "HFAULT-"; // its history page faults
constexpr const char* kFaultCourier = "shunfeng";

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix just compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

// The fault named after 'prefix' in a number such as "HFAULT-drop-1"; none without the prefix.
Fault FaultOfNumber(std::string_view number, std::string_view prefix) {
    if (!StartsWith(number, prefix)) return {};
    // The mode runs from after the prefix to the first dash: "HFAULT-drop-1" gives "drop". With no
    // dash, find gives npos and the whole rest is kept, so "FAULT-500" gives "500".
    std::string_view mode = number.substr(prefix.size());
    return ParseFault(mode.substr(0, mode.find('-')));
}

bool IsFaultNumber(std::string_view number) {
    return StartsWith(number, kFaultPrefix) || StartsWith(number, kHistoryFaultPrefix);
}

std::string CourierListPage() {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>全部快递公司</title></head>\n"
                       "<body><div class=\"list\">\n";
    for (const DemoCourier& courier : DemoCouriers()) {
        page +=
            "<a href=\"/all/" + courier.code + ".shtml\" data-code=\"" + courier.code + "\">" + courier.name + "</a>\n";
    }
    return page + "</div></body></html>\n";
}

std::string DetectionAnswer(std::string_view number) {
    std::vector<std::string> codes;
    // Either prefix makes the number detect as the one fault courier, so the history request that
    // follows asks for a courier HistoryPage answers for fault numbers.
    if (IsFaultNumber(number)) {
        codes = {kFaultCourier};
    } else if (const DemoParcel* parcel = FindDemoParcel(number)) {
        codes = parcel->courierCodes;
    }
    std::string answer = "[";
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) answer += ",";
        // noCount counts down with the position (100 for the first code, 99 for the second). noPre
        // is the first four characters of the number, or the whole number when it is shorter.
        answer += "{\"comCode\":\"" + codes[i] + "\",\"id\":\"\",\"noCount\":" + std::to_string(100 - i) +
                  ",\"noPre\":\"" + std::string(number.substr(0, 4)) + "\",\"startTime\":\"\"}";
    }
    return answer + "]";
}

std::string HistoryPage(std::string_view courier, std::string_view number) {
    std::vector<DemoScan> history;
    if (IsFaultNumber(number)) {
        // A fault number has one scan, and only under the fault courier; any other code gets the
        // empty-result paragraph.
        if (courier == kFaultCourier) history = {{"2026-12-04", "12:00:00", "【上海市】快件运输途中"}};
    } else if (const DemoParcel* parcel = FindDemoParcel(number)) {
        // Only the parcel's first detected courier has a history; the other detected codes get the
        // empty-result page.
        if (!parcel->courierCodes.empty() && parcel->courierCodes.front() == courier) history = parcel->history;
    }
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>快递查询结果</title></head>\n"
                       "<body><div class=\"result\">\n";
    if (history.empty()) page += "<p class=\"empty\">暂无查询结果，请确认单号和快递公司</p>\n";
    for (const DemoScan& scan : history) {
        page += "<dl class=\"col1\"><dt>" + scan.date + "</dt><dd>" + scan.time +
                "</dd></dl><span class=\"col2\"><span class=\"step\"></span><span class=\"line1\"></span>"
                "<span class=\"line2\"></span></span><span class=\"col3\">" +
                scan.status + "</span>\n";
    }
    return page + "</div></body></html>\n";
}

std::string NoticeFeed() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel>\n"
           "<title>包裹雷达的日志</title>\n"
           "<item><title>公告：欢迎使用包裹雷达，本地演示服务运行中-2026-12-01</title>"
           "<description>公告：欢迎使用包裹雷达，本地演示服务运行中-2026-12-01</description></item>\n"
           "<item><title>最新版本：v2.0-2026-11-20</title>"
           "<description>最新版本：v2.0-2026-11-20</description></item>\n"
           "</channel></rss>\n";
}

// 25 divisions; the 25th holds the two counters, or only the directory heading. Written as pages
// are written (lower-case tags, quoted attributes, a script, a comment, entities): the program's
// markers need the upper-case, unquoted serialisation, which its page control must produce.
std::string CounterPage(bool headingOnly) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>共享空间</title>\n"
                       "<script type=\"text/javascript\">var shown = '<div>not a division</div>';</script>\n"
                       "</head><body>\n<!-- <div>not a division either</div> -->\n";
    // i runs from 1 to 24, so the closing division below is the 25th.
    for (int i = 1; i < 25; ++i)
        page += "<div class=\"box\">栏目 " + std::to_string(i) + " &middot; <span>共享</span></div>\n";
    if (headingOnly) return page + "<div>目录列表 </div>\n</body></html>\n";
    return page +
           "<div>软件已被使用：<label id=\"zxrsts1\">321</label>次 当前在线人数：<label id='zxrsts'>12</label>人</div>\n"
           "</body></html>\n";
}

// Lines with no part any of the program's patterns looks for.
std::string Padding(size_t bytes) {
    const std::string line = "<p class=\"pad\">0123456789abcdefghijklmnopqrstuvwxyz0123456789</p>\n";
    std::string padding;
    padding.reserve(bytes + line.size());
    // Whole lines are appended until the size reaches 'bytes', so the result is at least 'bytes'
    // long and shorter than 'bytes' plus one line, which is the capacity reserved above. Zero
    // bytes gives an empty string.
    while (padding.size() < bytes)
        padding += line;
    return padding;
}

// kEmpty keeps the content type but sends no body. kServerError replaces both the body and its
// type with a 500 page. kSlow needs nothing here, because the caller has already slept.
void Answer(httplib::Response& response, const Fault& fault, std::string body, const char* contentType) {
    switch (fault.kind) {
    case FaultKind::kEmpty:
        response.set_content("", contentType);
        return;
    case FaultKind::kServerError:
        response.status = 500;
        response.set_content("<html><body>服务器内部错误</body></html>\n", kHtml);
        return;
    case FaultKind::kDrop: {
        // Headers and the first half of the body go out, then the connection closes.
        auto shared = std::make_shared<std::string>(std::move(body));
        // The announced length is the whole body, but the provider writes only half of it at
        // offset 0 and then returns false, which ends the transfer. For a 100-byte body the header
        // says 100 and 50 bytes arrive. The lambda owns the body through the shared pointer, so
        // the body lives as long as the provider.
        response.set_content_provider(shared->size(), contentType,
                                      [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) sink.write(shared->data(), shared->size() / 2);
                                          return false;
                                      });
        return;
    }
    case FaultKind::kBadUtf8:
        // A lone continuation byte, an overlong form and a cut-off sequence before the text.
        response.set_content("\x80\xC0\xAF\xFF\xE5\xBF\n" + body, contentType);
        return;
    case FaultKind::kHuge:
        // The padding comes first, so a reader has to get through at least kHugePageBytes of lines
        // that match nothing before it reaches the real page.
        response.set_content(Padding(kHugePageBytes) + body, contentType);
        return;
    case FaultKind::kNone:
    case FaultKind::kSlow:
        break;
    }
    response.set_content(body, contentType);
}

} // namespace

// Named modes must match exactly. "slow" followed only by decimal digits giving 0 to 600000 ms
// yields kSlow, so "slow250" gives 250 ms. "slow", "slow12x", "slow-5", a value that overflows int
// and any unknown name all give the default Fault.
Fault ParseFault(std::string_view mode) {
    if (mode == "empty") return {FaultKind::kEmpty};
    if (mode == "500") return {FaultKind::kServerError};
    if (mode == "drop") return {FaultKind::kDrop};
    if (mode == "badutf8") return {FaultKind::kBadUtf8};
    if (mode == "huge") return {FaultKind::kHuge};
    if (StartsWith(mode, "slow")) {
        std::string_view digits = mode.substr(4);
        int ms = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
        if (error == std::errc() && end == digits.data() + digits.size() && ms >= 0 && ms <= 600000)
            return {FaultKind::kSlow, ms};
    }
    return {};
}

TrackingService::TrackingService(ServiceOptions options)
    : options_(options), server_(std::make_unique<httplib::Server>()) {
    // Headers and body go out in separate writes; without this the body waits for the
    // client's delayed acknowledgement on a kept-alive connection (tens of milliseconds).
    server_->set_tcp_nodelay(true);
    // The handlers are registered here, before Bind or Start can let any request in.
    Route();
}

TrackingService::~TrackingService() {
    Stop();
}

// Only the loopback address is bound. Port 0 lets the system choose and returns the port it chose.
// 0 is returned on any failure, which Start passes on.
int TrackingService::Bind(int port) {
    if (port == 0) {
        int bound = server_->bind_to_any_port("127.0.0.1");
        return bound > 0 ? bound : 0;
    }
    return server_->bind_to_port("127.0.0.1", port) ? port : 0;
}

bool TrackingService::Serve() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stop sets stopRequested_ under this same lock. If Stop came first, the loop never
        // starts. Otherwise serving_ is set before the lock is released, so a later Stop knows it
        // has to wait for the loop to end.
        if (stopRequested_) return true;
        serving_ = true;
    }
    bool served = server_->listen_after_bind();
    // Set once the loop has returned; Stop polls it to know it may stop asking.
    ended_ = true;
    return served;
}

int TrackingService::Start(int port) {
    int bound = Bind(port);
    // When the bind fails, no thread starts and 0 is returned.
    if (bound == 0) return 0;
    // The thread uses this object, so Stop, called also from the destructor, joins it before the
    // members go away.
    thread_ = std::thread([this] { Serve(); });
    return bound;
}

void TrackingService::Stop() {
    bool serving = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before serving_ is read, so a Serve that has not yet taken the lock will see it and
        // never listen.
        stopRequested_ = true;
        serving = serving_;
    }
    // The server's stop only acts once its accept loop runs; until then, ask again.
    while (serving && !ended_) {
        if (server_->is_running()) server_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (thread_.joinable()) thread_.join();
}

void TrackingService::Route() {
    // Every answer: the fixed delay, the fault of the request's "fault" key, then 'fault'
    // (from the number), the later one winning where both name one.
    auto serve = [this](const httplib::Request& request, httplib::Response& response, Fault fault, std::string body,
                        const char* contentType) {
        // A present key replaces the number's fault entirely, even with an unknown value, which
        // then parses to the default Fault and cancels the number's fault.
        if (request.has_param("fault")) fault = ParseFault(request.get_param_value("fault"));
        // With a fixed delay of 100 ms and "slow250", the handler sleeps 350 ms on its request
        // thread before answering.
        int delayMs = options_.delayMs + (fault.kind == FaultKind::kSlow ? fault.delayMs : 0);
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        Answer(response, fault, std::move(body), contentType);
    };
    server_->Get("/all/", [serve](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, {}, CourierListPage(), kHtml);
    });
    server_->Post("/autonumber/auto", [serve](const httplib::Request& request, httplib::Response& response) {
        // A missing "num" gives the empty number, which matches no parcel and no prefix, so the
        // answer is "[]".
        std::string number = request.get_param_value("num");
        serve(request, response, FaultOfNumber(number, kFaultPrefix), DetectionAnswer(number),
              "application/json; charset=utf-8");
    });
    server_->Get("/queryDetail.php", [serve](const httplib::Request& request, httplib::Response& response) {
        std::string number = request.get_param_value("nu");
        serve(request, response, FaultOfNumber(number, kHistoryFaultPrefix),
              HistoryPage(request.get_param_value("com"), number), kHtml);
    });
    server_->Get("/cgi-bin/cgi_rss_out", [serve](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, {}, NoticeFeed(), "application/rss+xml; charset=utf-8");
    });
    server_->Get("/counter.html", [serve](const httplib::Request& request, httplib::Response& response) {
        // state=heading gives the page with only the directory heading in its last division.
        serve(request, response, {}, CounterPage(request.get_param_value("state") == "heading"), kHtml);
    });
}

} // namespace radar::service
