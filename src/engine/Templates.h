#pragma once
// Named object templates. "Cloning a template" builds its object tree in code: the
// builder receives a fresh object named after the template and adds components and
// children. Awake hooks run once the whole tree is built. An unknown name logs an error
// and yields nothing. The templates belong to the current engine and go with it.
#include <functional>
#include <string>

namespace Quorvane {

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
};

}  // namespace Quorvane
