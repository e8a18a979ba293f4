/*
 * Hashes the given name once and accepts a match with either stored hash.
 */
#include "engine/render/AnimatorStateInfo.h"

#include "engine/render/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

}  // namespace engine
