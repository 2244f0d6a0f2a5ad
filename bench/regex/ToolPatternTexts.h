#pragma once

// The two patterns the tool runs, and the texts it runs them over: the video
// number out of a page address, the charset out of an HTML head.

#include <string>

inline constexpr char kNumberPattern[] = "/(\\d+)";
inline constexpr char kCharsetPattern[] = "<meta.+?charset=[^\\w]?([-\\w]+)";

inline std::string PageAddress() {
    return "http://v.example.com/video/2734590";
}

// A typical 1 KiB page head, the charset declared late as many pages do.
inline std::string HtmlHead() {
    std::string head =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Music video</title>\n";
    const std::string charset =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n";
    const std::string end = "</head>\n";
    while (head.size() < 900) {
        head += "<link rel=\"stylesheet\" href=\"/static/css/page.css?v=20240101\">\n";
    }
    head.resize(1024 - charset.size() - end.size(), ' ');
    return head + charset + end;
}
