#pragma once
// Reads one built-in text resource and hands it to a callback, a frame later, once. A missing
// resource logs its name and calls nothing back.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace Quorvane {

class ResourcesTemporaryLoader : public Component {
public:
    using LoadComplete = std::function<void(const std::string& text)>;

    // A load that is still waiting is replaced (its callback never runs).
    void Load(std::string fileName, LoadComplete callback);

    const std::string& fileName() const { return _strFileName; }
    // The load routine's end: runs the callback with the text, once, and forgets it.
    void TakeText(const std::string& text);

private:
    LoadComplete _delegateLoadComplete;
    std::string _strFileName;
};

}  // namespace Quorvane
