import { TRACKED } from '../../core/editor/editor';
import { addPresetCharacter } from '../../core/objects/addCharacter';
import { BODY_TYPES } from '../../core/rig/bodyTypes';
import { useDesk } from '../../frame/deskContext';
import type { ToolbarPopupProps } from '../../frame/features';

/** The character menu ("选择角色体型"): one entry per body type, each adding a standing character. */
export function CharacterMenu({ onClose }: ToolbarPopupProps) {
  const { editor } = useDesk();
  return (
    <div className="toolbar-popup character-menu" role="menu" aria-label="选择角色体型">
      {BODY_TYPES.map((type) => (
        <button
          key={type.id}
          type="button"
          role="menuitem"
          onClick={() => {
            editor.apply(addPresetCharacter(type.id), TRACKED);
            onClose();
          }}
        >
          {type.label}
        </button>
      ))}
    </div>
  );
}
