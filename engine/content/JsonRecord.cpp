#include "engine/content/JsonRecord.h"

#include "engine/content/JsonText.h"

namespace engine::detail {

std::string DumpJson(const Json& j, bool pretty) {
    return pretty ? j.dump(4, ' ', false, Json::error_handler_t::replace)
                  : j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParseJson(std::string_view text) {
    try {
        return content::ParseJsonText(text, "");
    } catch (const ContentError& e) {
        throw JsonRecordError(e.what());
    }
}

}  // namespace engine::detail
