import { useState } from 'react';
import { PoseInspector } from '../pose/PoseInspector';
import { CharacterProperties } from './CharacterProperties';
import type { PoseTarget } from '../pose/poseTarget';

const TABS = ['属性', '姿势'] as const;
type Tab = (typeof TABS)[number];

/** The character inspector ("角色") for one character or a crowd, with its two tabs. */
export function CharacterInspector({ target }: { target: PoseTarget }) {
  const [tab, setTab] = useState<Tab>('属性');
  return (
    <div className="inspector">
      <header className="inspector-header">角色</header>
      <div className="inspector-tabs" role="tablist" aria-label="角色面板标签">
        {TABS.map((name) => (
          <button key={name} type="button" role="tab" aria-selected={tab === name} onClick={() => setTab(name)}>
            {name}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-label={tab}>
        {tab === '属性' && <CharacterProperties target={target} />}
        {tab === '姿势' && <PoseInspector target={target} />}
      </div>
    </div>
  );
}
