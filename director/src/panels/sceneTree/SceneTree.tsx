import { ChevronDown, ChevronRight, Eye, EyeOff, Lock, LockOpen } from 'lucide-react';
import { memo, useEffect, useMemo, useState, type MouseEvent } from 'react';
import { UNTRACKED, TRACKED } from '../../core/editor/editor';
import { toggleObjectLocked, toggleObjectVisible } from '../../core/objects/objectEdits';
import { crowdIdsText, steadySceneTreeGroups, type CrowdRow, type ObjectRow } from '../../core/sceneTree/treeRows';
import { selectCrowd, selectObject, selectedIds, toggleCrowdSelection, toggleObjectSelection } from '../../core/selection/selection';
import { useDesk, useDeskState } from '../../frame/deskContext';

/** The scene tree ("场景"): the staged objects by group, searchable, selectable, shown or hidden, locked. */
export function SceneTree() {
  const [search, setSearch] = useState('');
  const groupsOf = useMemo(steadySceneTreeGroups, []);
  const groups = useDeskState((state) => groupsOf(state, search));
  const crowdIds = useDeskState((state) => crowdIdsText(state.project.objects));
  const selectedObjectIds = useDeskState((state) => state.selectedObjectIds);
  const selectedObjectId = useDeskState((state) => state.selectedObjectId);
  const selectedCrowdId = useDeskState((state) => state.selectedCrowdId);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());

  // A crowd that is gone drops out of the open previews, so that a later crowd of that id starts closed.
  useEffect(() => {
    setExpanded((open) => {
      const crowds = new Set(crowdIds.split('\n'));
      const kept = [...open].filter((id) => crowds.has(id));
      return kept.length === open.size ? open : new Set(kept);
    });
  }, [crowdIds]);

  const selected = useMemo(() => new Set(selectedIds({ selectedObjectIds, selectedObjectId })), [selectedObjectIds, selectedObjectId]);
  const toggleExpanded = (crowdId: string) =>
    setExpanded((open) => {
      const next = new Set(open);
      if (!next.delete(crowdId)) next.add(crowdId);
      return next;
    });

  return (
    <div className="scene-tree">
      <input type="search" className="tree-search" placeholder="请输入搜索内容" aria-label="搜索场景内容" value={search} onChange={(e) => setSearch(e.currentTarget.value)} />
      {search && groups.length === 0 && <p className="tree-empty">未搜索到内容</p>}
      {groups.map((group) => (
        <section key={group.title} className="tree-group" aria-label={group.title}>
          <h3>{group.title}</h3>
          <ul role="list">
            {group.rows.map((row) =>
              row.kind === 'crowd' ? (
                <CrowdItem
                  key={row.id}
                  row={row}
                  selected={row.id === selectedCrowdId}
                  expanded={expanded.has(row.id)}
                  onToggleExpanded={toggleExpanded}
                />
              ) : (
                <ObjectItem key={row.id} row={row} selected={selected.has(row.id)} />
              ),
            )}
          </ul>
        </section>
      ))}
    </div>
  );
}

const ObjectItem = memo(function ObjectItem({ row, selected }: { row: ObjectRow; selected: boolean }) {
  const { editor } = useDesk();
  const pick = (event: MouseEvent) => editor.apply(event.shiftKey ? toggleObjectSelection(row.id) : selectObject(row.id), UNTRACKED);
  return (
    <li className={`tree-row${selected ? ' selected' : ''}${row.visible ? '' : ' hidden-object'}`} data-missing={row.missing || undefined}>
      <button type="button" className="tree-name" aria-label={row.name} aria-pressed={selected} onClick={pick}>
        {row.name}
        {row.missing && <span className="tree-missing">文件缺失</span>}
      </button>
      <button type="button" className="tree-icon" aria-label={`${row.name} 可见性`} aria-pressed={row.visible} onClick={() => editor.apply(toggleObjectVisible(row.id), TRACKED)}>
        {row.visible ? <Eye size={14} aria-hidden /> : <EyeOff size={14} aria-hidden />}
      </button>
      <button type="button" className="tree-icon" aria-label={`${row.name} 锁定`} aria-pressed={row.locked} onClick={() => editor.apply(toggleObjectLocked(row.id), TRACKED)}>
        {row.locked ? <Lock size={14} aria-hidden /> : <LockOpen size={14} aria-hidden />}
      </button>
    </li>
  );
});

const CrowdItem = memo(function CrowdItem({
  row,
  selected,
  expanded,
  onToggleExpanded,
}: {
  row: CrowdRow;
  selected: boolean;
  expanded: boolean;
  onToggleExpanded(crowdId: string): void;
}) {
  const { editor } = useDesk();
  const pick = (event: MouseEvent) => editor.apply(event.shiftKey ? toggleCrowdSelection(row.id) : selectCrowd(row.id), UNTRACKED);
  return (
    <li className={`tree-row crowd-row${selected ? ' selected' : ''}`}>
      <button type="button" className="tree-icon" aria-label={`${expanded ? '收起' : '展开'} ${row.name}`} aria-expanded={expanded} onClick={() => onToggleExpanded(row.id)}>
        {expanded ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
      </button>
      <button type="button" className="tree-name" aria-label={row.name} aria-pressed={selected} onClick={pick}>
        {row.name}
        <span className="tree-count">{row.memberIds.length}</span>
      </button>
      {expanded && (
        <ul className="crowd-preview" aria-label={`${row.name} 成员预览`}>
          {row.members.map((member) => (
            <li key={member.id}>{member.name}</li>
          ))}
        </ul>
      )}
    </li>
  );
});
