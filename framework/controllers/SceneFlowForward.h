#pragma once

// The scene-flow types refer to each other; their template defaults live here, once.
// A `void` argument names the untyped base: BaseSceneController<> is the controller every
// scene presenter knows, BaseScenePresenter<> the presenter every controller knows and
// BaseViewPresenter<> the screen presenter of any parent.
namespace framework {

class BaseContext;
class ISceneController;
class BaseView;

template <class TContext = void, class TPresenter = void> class BaseSceneController;
template <class TController = void> class BaseScenePresenter;
template <class TParent = void> class BaseViewPresenter;

} // namespace framework
