#include "engine/content/JsonRecord.h"

namespace engine::detail {

std::string DumpJson(const Json& j, bool pretty) {
    return pretty ? j.dump(4, ' ', false, Json::error_handler_t::replace)
                  : j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParseJson(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw JsonRecordError(std::string("broken JSON: ") + e.what());
    }
}

}  // namespace engine::detail
