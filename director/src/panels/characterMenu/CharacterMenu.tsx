import { useState } from 'react';
import { TRACKED } from '../../core/editor/editor';
import { addPresetCharacter } from '../../core/objects/addCharacter';
import { GEOMETRY_PRIMITIVES, addGeometryPrimitive } from '../../core/objects/geometry';
import { BODY_TYPES } from '../../core/rig/bodyTypes';
import { useDesk } from '../../frame/deskContext';
import type { ToolbarPopupProps } from '../../frame/features';
import { CrowdPanel } from './CrowdPanel';

type Submenu = 'crowd' | 'geometry' | null;

/**
 * The character menu ("选择角色体型"): one entry per body type, each adding a standing character,
 * then the crowd panel and the geometry list, which open when their entry is hovered or focused.
 */
export function CharacterMenu({ onClose }: ToolbarPopupProps) {
  const { editor } = useDesk();
  const [submenu, setSubmenu] = useState<Submenu>(null);
  const submenuEntry = (name: Exclude<Submenu, null>, label: string) => (
    <button
      type="button"
      role="menuitem"
      aria-haspopup="true"
      aria-expanded={submenu === name}
      className="submenu-entry"
      onPointerEnter={() => setSubmenu(name)}
      onFocus={() => setSubmenu(name)}
      onClick={() => setSubmenu(name)}
    >
      {label}
    </button>
  );
  return (
    <div className="character-menu-area">
      <div className="toolbar-popup character-menu" role="menu" aria-label="选择角色体型">
        {BODY_TYPES.map((type) => (
          <button
            key={type.id}
            type="button"
            role="menuitem"
            onPointerEnter={() => setSubmenu(null)}
            onClick={() => {
              editor.apply(addPresetCharacter(type.id), TRACKED);
              onClose();
            }}
          >
            {type.label}
          </button>
        ))}
        {submenuEntry('crowd', '群众 (3x3)')}
        {submenuEntry('geometry', '几何模型')}
      </div>
      {submenu === 'crowd' && <CrowdPanel onClose={onClose} />}
      {submenu === 'geometry' && (
        <div className="toolbar-popup submenu" role="menu" aria-label="选择几何模型">
          {GEOMETRY_PRIMITIVES.map((primitive) => (
            <button
              key={primitive.type}
              type="button"
              role="menuitem"
              onClick={() => {
                editor.apply(addGeometryPrimitive(primitive.type), TRACKED);
                onClose();
              }}
            >
              {primitive.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
