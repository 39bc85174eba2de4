#pragma once
// An installer binds a group of services and settings into the container:
//
//   class ProjectInstaller : public eng::Installer {
//   public:
//       void InstallBindings(eng::Container& container) override {
//           container.Bind<EventManager>();
//           container.Bind<SaveManager>().As<ISaveManager>();
//       }
//   };
//
// A settings installer that is also a configuration asset (designer-set
// fields) derives from both eng::ConfigAsset and eng::Installer; the
// container's project context lists such assets (Container::InstallProjectContext).

namespace eng {

class Container;

class Installer {
public:
    virtual ~Installer() = default;
    // Binds this installer's services and settings.
    virtual void InstallBindings(Container& container) = 0;
};

} // namespace eng
