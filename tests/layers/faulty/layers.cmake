# Two layers, engine over core; Unlisted.cpp is left out of the lists.
set(QXZTK_LAYERS "core;engine")
set(QXZTK_LAYER_core_DIRS "core")
set(QXZTK_LAYER_core_ALLOWED "core")
set(QXZTK_LAYER_engine_DIRS "engine")
set(QXZTK_LAYER_engine_ALLOWED "engine;core")
set(QXZTK_LISTED "${SOURCE_DIR}/core/Bad.cpp;${SOURCE_DIR}/core/Good.h;${SOURCE_DIR}/engine/Engine.h")
